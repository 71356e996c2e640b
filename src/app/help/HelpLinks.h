#pragma once
#include <QString>
#include <QUrl>

class AppPaths;

// Where the help and the product's web pages are. The help is a set of HTML pages in the
// data folder's "help" folder, entered at index.html. The web site's address is fixed
// when the program is built (CMake's VANTREL_WEBSITE_URL); a build without one has no
// web pages to offer.
class HelpLinks {
public:
    HelpLinks(const AppPaths &paths, const QString &websiteUrl);

    // The help's first page: <data folder>/help/index.html.
    QString helpIndexFile() const { return m_helpIndex; }

    bool hasWebsite() const { return m_website.isValid() && !m_website.isEmpty(); }
    QUrl websiteUrl() const { return m_website; }
    // The site's "make_money.html", beside the site's main page when that names a file
    // ("https://x.org/home.html" -> "https://x.org/make_money.html").
    QUrl makeMoneyUrl() const;

private:
    QString m_helpIndex;
    QUrl m_website;
};

// The address this build was given (empty when none).
QString builtInWebsiteUrl();
