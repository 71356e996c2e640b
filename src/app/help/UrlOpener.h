#pragma once
#include <QUrl>

// Hands a web page or a local help page to the desktop (its browser). Behind an
// interface so tests record what would have been opened instead of starting a browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the desktop has nothing that opens the address.
    virtual bool openUrl(const QUrl &url) = 0;
};

// The desktop's own handler (QDesktopServices).
class DesktopUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl &url) override;
};
