#pragma once
#include "app/help/HelpLinks.h"

#include <QObject>
#include <functional>
#include <memory>

class AppPaths;
class Prompts;
class QAction;
class QMenu;
class QWidget;
class SettingsStore;
class UrlOpener;
class frmAbout;

// The "&Help" menu: "Help Topics", "Visit Website", "Make Money" and "About". The main
// window adds menu() to its menu bar; a document's menu bar may add the same menu, so
// both run the same actions. The web items are disabled in a build without a web site.
class HelpMenu : public QObject {
    Q_OBJECT
public:
    static const QString kHelpMissingText;
    static const QString kHelpNotOpenedText;

    struct Context {
        const AppPaths &paths;
        const SettingsStore &settings;
        Prompts &prompts;
        UrlOpener *urls = nullptr;          // null: the desktop's
        QString websiteUrl;                 // empty: no web site
        std::function<QString()> openGl;    // for the about box's system information
    };
    // owner parents the menu and the about box.
    HelpMenu(Context context, QWidget *owner);
    ~HelpMenu() override;

    QMenu *menu() const { return m_menu; }

    void showHelp();
    void visitWebsite();
    void makeMoney();
    // Opens the about box (window-modal; it deletes itself when closed) and returns it.
    frmAbout *showAbout();

private:
    void openWebPage(const QUrl &url);

    Context m_context;
    HelpLinks m_links;
    std::unique_ptr<UrlOpener> m_desktopUrls;
    QWidget *m_owner;
    QMenu *m_menu;
};
