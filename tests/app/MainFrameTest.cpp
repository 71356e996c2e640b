// The frame of the real main window: toolbars, the two menu sets and their swap, keys,
// the Window menu, the status bar and the face panel's surface.
#include "MainWindowFixture.h"
#include "app/DocumentWorkspace.h"
#include "app/frame/CommandRegistry.h"
#include "app/frame/DocumentMenus.h"
#include "app/frame/MainMenus.h"
#include "app/frame/MainToolbars.h"
#include "app/frame/MenuBarSwap.h"
#include "app/frame/StatusPanels.h"
#include "app/frame/ToolSelection.h"
#include "app/help/HelpMenu.h"
#include "editor/ImageDocument.h"
#include "editor/widgets/frmImage.h"
#include "faces/FaceHistory.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTime>
#include <QToolBar>

namespace {

class MainFrameTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        openWindow();
    }

    QStringList menuTitles() const
    {
        QStringList titles;
        for (QAction *action : window->menuBar()->actions())
            titles << action->text();
        return titles;
    }

    // An image window stand-in: a sub-window with a focusable editor, as the document
    // menus are told about each image window.
    QMdiSubWindow *addImageWindow()
    {
        auto *content = new QWidget;
        content->setFocusPolicy(Qt::StrongFocus);
        QMdiSubWindow *sub = window->mdiArea().addSubWindow(content);
        window->documentMenus().attachToDocumentWindow(sub);
        sub->show();
        window->mdiArea().setActiveSubWindow(sub);
        return sub;
    }

    // Every item of both menu sets and of both toolbars.
    QList<QAction *> everyItem() const
    {
        QList<QAction *> items;
        for (QMenu *menu : window->mainMenus().menus() + window->documentMenus().menus())
            for (QAction *action : menu->actions())
                if (!action->isSeparator() && !items.contains(action))
                    items << action;
        for (QToolBar *bar : {&window->toolbars().systemBar(), &window->toolbars().imageBar()})
            for (QAction *action : bar->actions())
                if (!action->isSeparator())
                    items << action;
        if (auto *context = window->findChild<QMenu *>(QStringLiteral("mnuContext")))
            for (QAction *action : context->actions())
                if (!action->isSeparator())
                    items << action;
        return items;
    }
};

TEST_F(MainFrameTest, ToolbarsHaveTheirButtonsInOrderWithPicturesAndThePointerPressed)
{
    MainToolbars &bars = window->toolbars();
    const QStringList systemKeys{QStringLiteral("New"), QStringLiteral("Open"), QStringLiteral("Save")};
    const QStringList systemTips{QStringLiteral("New image."), QStringLiteral("Open saved image."), QStringLiteral("Save Image.")};
    QStringList keys, tips;
    for (QAction *action : bars.systemBar().actions()) {
        keys << action->objectName();
        tips << action->toolTip();
        EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
    }
    EXPECT_EQ(keys, systemKeys);
    EXPECT_EQ(tips, systemTips);

    const QStringList imageKeys{"Cut", "Copy", "Paste", "PasteFromFile", "", "Undo", "Redo", "", "Pointer", "Select",
                                "FreeSelect", "Pen", "Eraser", "Flood", "Line", "PolyLine", "Shapes", "ColorWand",
                                "ColorPick", "Zoom", "Text"};
    keys.clear();
    for (QAction *action : bars.imageBar().actions()) {
        keys << (action->isSeparator() ? QString() : action->objectName());
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->toolTip().isEmpty());
            EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
        }
    }
    EXPECT_EQ(keys, imageKeys);
    EXPECT_EQ(bars.button(QStringLiteral("Paste"))->toolTip(), QStringLiteral("Paste copied or cutted selection."));
    EXPECT_EQ(bars.button(QStringLiteral("Zoom"))->toolTip(), QStringLiteral("Zoom In/Out"));

    EXPECT_EQ(window->tools().CurrentTool(), 12);
    EXPECT_TRUE(bars.button(QStringLiteral("Pointer"))->isChecked());
    EXPECT_TRUE(bars.button(QStringLiteral("Pointer"))->isEnabled());
    // Every tool can be pressed, Text too.
    for (int position = 10; position <= 21; ++position)
        EXPECT_TRUE(bars.toolButton(position)->isEnabled()) << position;

    // Their buttons are one group.
    bars.toolButton(12)->trigger();
    EXPECT_EQ(window->tools().CurrentTool(), 15);
    EXPECT_FALSE(bars.button(QStringLiteral("Pointer"))->isChecked());
    bars.toolButton(17)->trigger();
    EXPECT_TRUE(bars.toolButton(17)->isChecked());
    EXPECT_FALSE(bars.toolButton(12)->isChecked());
    // Its palette tab asked for the tool settings: the unchecked item was checked.
    window->mainMenus().viewToolSettings->setChecked(false);
    window->tools().clearToolsTabSet();
    bars.toolButton(12)->trigger();
    EXPECT_TRUE(window->mainMenus().viewToolSettings->isChecked());
}

TEST_F(MainFrameTest, ImageToolbarShowsOnlyWhileDocumentsAreOpen)
{
    window->resize(1200, 700); // wide enough for all of it
    QToolBar &image = window->toolbars().imageBar();
    EXPECT_FALSE(image.isVisible());
    window->toolbars().setDocumentCount(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return image.isVisible(); }));
    window->toolbars().setDocumentCount(1);
    EXPECT_TRUE(image.isVisible());
    window->toolbars().setDocumentCount(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !image.isVisible(); }));
}

TEST_F(MainFrameTest, PasteFromFileMakesSelectCurrentWithoutPressingItsButton)
{
    QAction *button = window->toolbars().button(QStringLiteral("PasteFromFile"));
    EXPECT_FALSE(button->isEnabled()); // no document to paste into
    int pasted = 0;
    int toolWhenPasted = 0;
    window->commands().handle(window->documentMenus().pasteFromFile, [&] {
        ++pasted;
        toolWhenPasted = window->tools().CurrentTool();
    });
    ASSERT_TRUE(button->isEnabled());
    button->trigger();
    EXPECT_EQ(pasted, 1);
    EXPECT_EQ(toolWhenPasted, 13);
    EXPECT_EQ(window->tools().CurrentTool(), 13);
    EXPECT_TRUE(window->toolbars().button(QStringLiteral("Pointer"))->isChecked());
    EXPECT_FALSE(window->toolbars().button(QStringLiteral("Select"))->isChecked());
}

TEST_F(MainFrameTest, NoEnabledItemLacksAHandlerWhateverTheRulesSay)
{
    const QList<QAction *> items = everyItem();
    ASSERT_GT(items.size(), 60);
    for (QAction *action : items)
        action->setEnabled(true); // the bluntest enabling rule
    QStringList enabled;
    for (QAction *action : items) {
        if (action->isEnabled()) {
            EXPECT_TRUE(window->commands().isHandled(action)) << action->objectName().toStdString();
            enabled << action->objectName();
        }
    }
    // What runs today: the frame's own items, help, the documents' commands and the palettes.
    for (const char *name : {"mnuPreferences", "mnuExit", "mnuToolbar", "mnuFaceEditor", "mnuCascade", "mnuTileHorizontal",
                             "mnuTileVertical", "mnuDocToolbar", "mnuDocFaceEditor", "mnuHelpTopics", "mnuAbout", "Pointer",
                             "mnuNew", "mnuOpen", "mnuNewWindow", "mnuDocNewWindow", "mnuFileSave", "mnuFileSaveAs",
                             "mnuFileClose", "mnuEditUndo", "mnuRulers", "New", "Save", "Undo", "mnuEditCut",
                             "mnuEditCopy", "mnuEditPaste", "mnuEditPasteNew", "mnuEditPasteFile", "mnuEditMerge",
                             "mnuEditSelectNone", "mnuFlipV", "mnuFlipH", "mnuRotate90", "mnuRotate270", "Cut", "Copy",
                             "Paste", "PasteFromFile", "mnuContextCut", "mnuContextBringToBack", "mnuContextSelectNone",
                             "mnuColorBox", "mnuToolSettings", "mnuDocColorBox", "mnuDocToolSettings", "mnuFilterBrowser",
                             "mnuResize", "Pen", "Zoom", "Text", "mnuBookFromPrintCover"})
        EXPECT_TRUE(enabled.contains(QString::fromLatin1(name))) << name;
}

TEST_F(MainFrameTest, TheDocumentMenusHaveTheirCaptionsAndKeys)
{
    struct Item {
        const char *menu;
        QString caption;
        QList<QKeySequence> keys;
    };
    const auto key = [](const char *text) { return QKeySequence::fromString(QString::fromLatin1(text)); };
    DocumentMenus &document = window->documentMenus();
    const QList<Item> expected{
        {"&Image", QStringLiteral("&New"), {key("Ctrl+N")}},
        {"&Image", QStringLiteral("&Open..."), {key("Ctrl+O")}},
        {"&Image", QStringLiteral("&Book from print cover..."), {}},
        {"&Image", QStringLiteral("&Close"), {}},
        {"&Image", QStringLiteral("&Save"), {key("F11")}},
        {"&Image", QStringLiteral("Save &As..."), {key("F12")}},
        {"&Image", QStringLiteral("&Preferences"), {}},
        {"&Image", QStringLiteral("E&xit"), {}},
        {"&Edit", QStringLiteral("&Undo"), {key("Ctrl+Z")}},
        {"&Edit", QStringLiteral("R&edo"), {key("Ctrl+Y")}},
        {"&Edit", QStringLiteral("C&ut"), {key("Ctrl+X")}},
        {"&Edit", QStringLiteral("&Copy"), {key("Ctrl+C")}},
        {"&Edit", QStringLiteral("&Paste"), {key("Ctrl+V")}},
        {"&Edit", QStringLiteral("Paste As &New Image"), {key("Ctrl+E")}},
        {"&Edit", QStringLiteral("Paste &from file..."), {key("Ctrl+P")}},
        {"&Edit", QStringLiteral("&Merge with background"), {}},
        {"&Edit", QStringLiteral("Select None"), {key("Del")}},
        {"Image &filters", QStringLiteral("Image Properties"), {}},
        {"Image &filters", QStringLiteral("Flip Vertical"), {key("Ctrl+I")}},
        {"Image &filters", QStringLiteral("Flip Horizontal"), {key("Ctrl+M")}},
        {"Image &filters", QString::fromUtf8("Rotate 90\xC2\xBA CW"), {}},
        {"Image &filters", QString::fromUtf8("Rotate 90\xC2\xBA CCW"), {}},
        {"Image &filters", QStringLiteral("Resize Image"), {}},
        {"Image &filters", QStringLiteral("Filter Browser..."), {key("Ctrl+W")}},
        {"&View", QStringLiteral("Z&oom 1:1"), {}},
        {"&View", QStringLiteral("Rulers"), {key("Ctrl+R")}},
        {"&View", QStringLiteral("&Toolbar"), {key("Ctrl+T")}},
        {"&View", QStringLiteral("&Color Box"), {key("Ctrl+B")}},
        {"&View", QStringLiteral("&Tool Settings"), {key("Ctrl+S")}},
        {"&View", QStringLiteral("&Face editor"), {key("Ctrl+F")}},
        {"&Window", QStringLiteral("&New Window"), {}},
        {"&Window", QStringLiteral("&Cascade"), {}},
        {"&Window", QStringLiteral("Tile &Horizontal"), {}},
        {"&Window", QStringLiteral("Tile &Vertical"), {}},
    };
    QList<Item> found;
    for (QMenu *menu : document.menus())
        if (menu->title() != QStringLiteral("&Help"))
            for (QAction *action : menu->actions())
                if (!action->isSeparator())
                    found.append({nullptr, action->text(), action->shortcuts()});
    ASSERT_EQ(found.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found[i].caption, expected[i].caption) << expected[i].menu;
        // The first keys are ours; the desktop's may follow where they are free.
        EXPECT_EQ(found[i].keys.mid(0, expected[i].keys.size()), expected[i].keys) << expected[i].caption.toStdString();
    }
    QStringList titles;
    for (QMenu *menu : document.menus())
        titles << menu->title();
    EXPECT_EQ(titles, (QStringList{"&Image", "&Edit", "Image &filters", "&View", "&Window", "&Help"}));
    EXPECT_EQ(window->mainMenus().viewFaceEditor->text(), QStringLiteral("&Face Editor"));
    EXPECT_EQ(window->mainMenus().newWindow->text(), QStringLiteral("New Window"));
    // The help menu is the main window's own.
    EXPECT_EQ(document.menus().last(), window->helpMenu().menu());
    EXPECT_FALSE(document.rotate90Cw->isEnabled());
}

TEST_F(MainFrameTest, DesktopKeysAreAddedOnlyWhereNoOwnKeyUsesThem)
{
    DocumentMenus &document = window->documentMenus();
    // Ctrl+S shows the tool settings: Save keeps F11 alone; Ctrl+W is the filter browser's.
    EXPECT_FALSE(document.save->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_S)));
    EXPECT_FALSE(document.close->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)));
    for (QAction *action : {document.saveAs, window->mainMenus().exit})
        for (const QKeySequence &key : QKeySequence::keyBindings(action == document.saveAs ? QKeySequence::SaveAs : QKeySequence::Quit))
            EXPECT_TRUE(action->shortcuts().contains(key)) << key.toString().toStdString();

    // Within each menu set no key means two things.
    for (const QList<QMenu *> &set : {window->mainMenus().menus(), document.menus()}) {
        QHash<QKeySequence, QString> owner;
        for (QMenu *menu : set)
            for (QAction *action : menu->actions())
                for (const QKeySequence &key : action->shortcuts()) {
                    EXPECT_FALSE(owner.contains(key)) << key.toString().toStdString() << " on "
                                                      << action->text().toStdString() << " and "
                                                      << owner.value(key).toStdString();
                    owner.insert(key, action->text());
                }
    }
}

TEST_F(MainFrameTest, MenusSwapWithTheActiveImageWindowAndTheViewChecksFollow)
{
    const QStringList mainTitles{"&Image", "&View", "&Window", "&Help"};
    EXPECT_EQ(menuTitles(), mainTitles);
    window->statusPanels().setZoomText(QStringLiteral("2:1"));

    QMdiSubWindow *image = addImageWindow();
    EXPECT_EQ(menuTitles(), (QStringList{"&Image", "&Edit", "Image &filters", "&View", "&Window", "&Help"}));
    EXPECT_EQ(window->menuSwap().activeDocument(), image);

    // The document's View items run the main ones and show their checks.
    DocumentMenus &document = window->documentMenus();
    document.viewToolbar->trigger();
    EXPECT_FALSE(window->mainMenus().viewToolbar->isChecked());
    EXPECT_FALSE(document.viewToolbar->isChecked());
    EXPECT_FALSE(window->findChild<QToolBar *>(QStringLiteral("Pic_Toolbar"))->isVisible());
    document.viewToolbar->trigger();
    EXPECT_TRUE(document.viewToolbar->isChecked());
    find<QWidget>(QStringLiteral("Cmd_Cancel"))->setFocus();
    QTest::mouseClick(find<QWidget>(QStringLiteral("Cmd_Cancel")), Qt::LeftButton); // the face panel's "X"
    EXPECT_FALSE(document.viewFaceEditor->isChecked());
    EXPECT_FALSE(window->mainMenus().viewFaceEditor->isChecked());
    document.viewFaceEditor->trigger();
    EXPECT_TRUE(window->findChild<QWidget *>(QStringLiteral("ModelSettings"))->isVisible());
    EXPECT_TRUE(document.viewFaceEditor->isChecked());
    // A check set while the main menus are shown is copied too.
    window->mainMenus().viewColorBox->setChecked(false);
    EXPECT_FALSE(document.viewColorBox->isChecked());

    // The 3D view's window counts as no image window: main menus, no zoom.
    open3DView();
    EXPECT_EQ(menuTitles(), mainTitles);
    EXPECT_EQ(window->statusPanels().zoomText(), QString());
    window->mdiArea().setActiveSubWindow(image);
    EXPECT_EQ(menuTitles().at(1), QStringLiteral("&Edit"));
    image->close();
    delete image;
    QTest::qWait(0);
    EXPECT_EQ(menuTitles(), mainTitles);
}

TEST_F(MainFrameTest, CtrlZStepsTheDocumentInItsWindowAndTheFacesInTheFacePanel)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->TemplateBackup(); // a face step to undo
    ASSERT_EQ(window->history().HistoryPosition(), 2);
    frmImage *image = window->documents().newImage({40, 40}, Qt::white);
    ImageDocument &document = image->document();
    document.editBackground().setPixel(3, 3, qRgb(0, 0, 0));
    document.backgroundChanged(QRect(3, 3, 1, 1));
    ASSERT_TRUE(document.Backup());

    image->canvas().setFocusPolicy(Qt::ClickFocus);
    image->canvas().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return image->canvas().hasFocus(); }));
    QTest::keyClick(&image->canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(document.historyIndex(), 1);
    EXPECT_EQ(window->history().HistoryPosition(), 2);
    QTest::keyClick(&image->canvas(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(document.historyIndex(), 2);

    // A click on a face tile makes the face panel the active part.
    QTest::mouseClick(find<QWidget>(QStringLiteral("Img_Face_2")), Qt::LeftButton, {}, QPoint(5, 5));
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    ASSERT_TRUE(find<QWidget>(QStringLiteral("ModelSettings"))->isAncestorOf(focused));
    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->history().HistoryPosition(), 1);
    EXPECT_EQ(document.historyIndex(), 2);
}

TEST_F(MainFrameTest, WindowMenuTilesAsRowsAndNewWindowRunsNew)
{
    QMdiArea &area = window->mdiArea();
    QList<QMdiSubWindow *> images;
    for (int i = 0; i < 3; ++i)
        images << addImageWindow();
    window->mainMenus().tileHorizontal->trigger();
    const QSize space = area.viewport()->size();
    for (QMdiSubWindow *image : images)
        EXPECT_EQ(image->size(), QSize(space.width(), space.height() / 3));
    window->mainMenus().tileVertical->trigger();
    for (QMdiSubWindow *image : images)
        EXPECT_EQ(image->height(), space.height());

    int news = 0;
    window->documents().setNewImageDialog([&news](QSize) {
        ++news;
        return std::optional<DocumentWorkspace::NewImageChoice>();
    });
    ASSERT_TRUE(window->documentMenus().newWindow->isEnabled());
    window->documentMenus().newWindow->trigger();
    window->mainMenus().newWindow->trigger();
    window->toolbars().button(QStringLiteral("New"))->trigger();
    EXPECT_EQ(news, 3);
}

TEST_F(MainFrameTest, StatusBarShowsTheHourAndTheFacePanelSaysHowToScrollIt)
{
    const QLocale locale;
    const QString before = locale.toString(QTime::currentTime(), QLocale::ShortFormat);
    window->statusPanels().showTime();
    const QString hour = window->statusPanels().hourText();
    const QString after = locale.toString(QTime::currentTime(), QLocale::ShortFormat);
    EXPECT_TRUE(hour == before || hour == after) << hour.toStdString();
    EXPECT_EQ(find<QLabel>(QStringLiteral("StatusBar1_Hour"))->text(), hour);
    EXPECT_EQ(find<QLabel>(QStringLiteral("StatusBar1_Zoom"))->text(), QString());

    const QString tip = QStringLiteral("Hold your left mouse button and drag the form surface to move up or down");
    // (The 3D view has a widget of the content frame's name too.)
    EXPECT_EQ(window->facePanel().toolTip(), tip);
    for (const char *name : {"Frm_Drag", "Frm_Tools_0", "Frm_Tools_1", "Frm_Tools_2", "Frm_Tools_3"})
        EXPECT_EQ(find<QWidget>(QString::fromLatin1(name))->toolTip(), tip) << name;
}

} // namespace
