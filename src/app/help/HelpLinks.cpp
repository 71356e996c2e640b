#include "app/help/HelpLinks.h"

#include "base/AppPaths.h"

#ifndef VANTREL_WEBSITE_URL
#define VANTREL_WEBSITE_URL ""
#endif

HelpLinks::HelpLinks(const AppPaths &paths, const QString &websiteUrl)
    : m_helpIndex(paths.dataFile(QStringLiteral("help/index.html"))),
      m_website(QUrl(websiteUrl.trimmed(), QUrl::StrictMode))
{
    // A relative or scheme-less address would be taken for a local file by the browser.
    if (m_website.isRelative())
        m_website = QUrl();
}

QUrl HelpLinks::makeMoneyUrl() const
{
    if (!hasWebsite())
        return {};
    return m_website.resolved(QUrl(QStringLiteral("make_money.html")));
}

QString builtInWebsiteUrl()
{
    return QStringLiteral(VANTREL_WEBSITE_URL);
}
