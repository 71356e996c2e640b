#include "app/help/HelpMenu.h"

#include "app/help/UrlOpener.h"
#include "app/help/frmAbout.h"
#include "base/Logging.h"
#include "base/Prompts.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

const QString HelpMenu::kHelpMissingText = QStringLiteral("The help pages could not be found.");
const QString HelpMenu::kHelpNotOpenedText = QStringLiteral("The help pages could not be opened.");

HelpMenu::HelpMenu(Context context, QWidget *owner)
    : QObject(owner), m_context(std::move(context)), m_links(m_context.paths, m_context.websiteUrl), m_owner(owner),
      m_menu(new QMenu(QStringLiteral("&Help"), owner))
{
    setObjectName(QStringLiteral("HelpMenu"));
    if (!m_context.urls) {
        m_desktopUrls = std::make_unique<DesktopUrlOpener>();
        m_context.urls = m_desktopUrls.get();
    }
    m_menu->setObjectName(QStringLiteral("mnuHelp"));
    QAction *topics = m_menu->addAction(QStringLiteral("Help Topics"));
    topics->setObjectName(QStringLiteral("mnuHelpTopics"));
    // The desktop's help key: no other command of the program uses F1.
    topics->setShortcut(QKeySequence::HelpContents);
    QAction *website = m_menu->addAction(QStringLiteral("Visit Website"));
    website->setObjectName(QStringLiteral("mnuVisitWebsite"));
    m_menu->addSeparator();
    QAction *money = m_menu->addAction(QStringLiteral("Make Money"));
    money->setObjectName(QStringLiteral("mnuMakeMoney"));
    m_menu->addSeparator();
    QAction *about = m_menu->addAction(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("mnuAbout"));

    website->setEnabled(m_links.hasWebsite());
    money->setEnabled(m_links.hasWebsite());
    connect(topics, &QAction::triggered, this, &HelpMenu::showHelp);
    connect(website, &QAction::triggered, this, &HelpMenu::visitWebsite);
    connect(money, &QAction::triggered, this, &HelpMenu::makeMoney);
    connect(about, &QAction::triggered, this, &HelpMenu::showAbout);
}

HelpMenu::~HelpMenu() = default;

void HelpMenu::showHelp()
{
    const QString index = m_links.helpIndexFile();
    if (!QFileInfo(index).isFile()) {
        m_context.prompts.warning(kHelpMissingText, index);
        return;
    }
    if (!m_context.urls->openUrl(QUrl::fromLocalFile(index)))
        m_context.prompts.warning(kHelpNotOpenedText,
                                  QStringLiteral("No program is set up to show web pages. The help starts at ") + index);
}

void HelpMenu::visitWebsite()
{
    openWebPage(m_links.websiteUrl());
}

void HelpMenu::makeMoney()
{
    openWebPage(m_links.makeMoneyUrl());
}

void HelpMenu::openWebPage(const QUrl &url)
{
    // The web pages are an extra: a desktop without a browser is not worth a message.
    if (url.isEmpty())
        return;
    if (!m_context.urls->openUrl(url))
        qCWarning(lcApp) << "no program opened" << url;
}

frmAbout *HelpMenu::showAbout()
{
    auto *box = new frmAbout({m_context.paths, m_context.settings, m_context.openGl}, m_owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}
