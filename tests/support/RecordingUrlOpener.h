#pragma once
#include "app/help/UrlOpener.h"

#include <QList>

// Records the addresses the program hands to the desktop instead of opening them;
// `opens` says what the desktop answers (false: no program for the address).
class RecordingUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return opens;
    }

    QList<QUrl> opened;
    bool opens = true;
};
