#include "app/frmMain.h"

#include "app/DocumentWorkspace.h"
#include "app/FaceCommands.h"
#include "app/FacePanel.h"
#include "app/FramePacer.h"
#include "app/ModelSelection.h"
#include "app/SubWindowPlacement.h"
#include "app/TextDialogLink.h"
#include "app/frmPreferences.h"
#include "editor/ColourBox.h"
#include "editor/palettes/frmColorBox.h"
#include "editor/palettes/frmTools.h"
#include "editor/widgets/frmFiltBrow.h"
#include "editor/tools/CanvasInput.h"
#include "editor/widgets/frmImage.h"
#include "editor/widgets/frmResize.h"
#include "app/frame/CommandRegistry.h"
#include "app/frame/DocumentContextMenu.h"
#include "app/frame/DocumentMenus.h"
#include "app/frame/FaceDragScroll.h"
#include "app/frame/MainMenus.h"
#include "app/frame/MainToolbars.h"
#include "app/frame/MenuBarSwap.h"
#include "app/frame/PaletteVisibility.h"
#include "app/frame/StandardKeys.h"
#include "app/frame/StatusPanels.h"
#include "app/frame/ToolSelection.h"
#include "app/frame/WindowArrangement.h"
#include "app/help/HelpMenu.h"
#include "app/help/SystemInfo.h"
#include "app/WindowPlacement.h"
#include "app/PrintWrapCommand.h"
#include "app/PrintWrapDialog.h"
#include "base/AppPaths.h"
#include "base/BusyPointer.h"
#include "base/FileHelpers.h"
#include "base/Logging.h"
#include "base/Prompts.h"
#include "base/Settings.h"
#include "editor/EditCommands.h"
#include "editor/ImageDocument.h"
#include "editor/LayerClipboard.h"
#include "faces/FaceHistory.h"
#include "imaging/ImageFiles.h"
#include "faces/TemplateLibrary.h"
#include "faces/widgets/FaceManager.h"
#include "faces/widgets/frmTemplates.h"
#include "scene/gl/GlDevice.h"
#include "scene/CoverScene.h"
#include "scene/panel/frm3DPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

double logicalDpi(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

} // namespace

frmMain::frmMain(AppContext context, DeviceFactory deviceFactory, QWidget *parent)
    : QMainWindow(parent), m_context(context), m_scene(std::make_unique<CoverScene>(context.paths, context.prompts)),
      m_slots(std::make_unique<FaceSlots>(context.paths.workFolder())),
      m_history(std::make_unique<FaceHistory>(context.paths.workFolder(), context.prompts)),
      m_pacer(std::make_unique<FramePacer>([this] { return renderFrame(); }))
{
    setObjectName(QStringLiteral("frmMain"));
    // The pacer sleeps while the scene is at rest and wakes when it changes.
    m_scene->setFrameWanted([this] { m_pacer->wake(); });
    setWindowTitle(kApplicationTitle);
    installWindowIcon();

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIArea"));
    m_mdi->setMinimumSize(64, 64);
    setCentralWidget(m_mdi);
    m_documents = new DocumentWorkspace(*m_mdi, m_context.paths, m_context.settings, m_context.prompts, m_toolSettings,
                                        m_colourBox, [this] { return m_tools->CurrentTool(); }, this);
    m_commands = new CommandRegistry(this);
    m_tools = new ToolSelection(this);
    buildMenus();
    buildToolbarStrip();
    buildFacePanel();
    m_statusPanels = new StatusPanels(*statusBar());
    connectCommands();
    connectDocuments();
    connectEditCommands();
    connectImageDialogs();
    connectTools();
    connectTextDialog();
    connectPrintWrap();
    m_paletteVisibility = new PaletteVisibility(*this, [this] {
        if (QMdiSubWindow *child = m_mdi->currentSubWindow())
            child->widget() ? child->widget()->setFocus() : child->setFocus();
    });
    buildPalettes();

    // Start-up, in order. Steps for parts of the program not built yet (the image
    // editor's tool and palettes, help) join as those arrive. The template index is
    // read by the first model selection.
    restorePlacement();
    const SettingsStore &settings = m_context.settings;
    m_viewToolbar->setChecked(settings.readBool(SettingKeys::Toolbar, SettingDefaults::Toolbar));
    m_viewColorBox->setChecked(settings.readBool(SettingKeys::ColorBox, SettingDefaults::ColorBox));
    m_viewToolSettings->setChecked(settings.readBool(SettingKeys::SettingsBar, SettingDefaults::SettingsBar));
    m_viewFaceEditor->setChecked(true);
    m_faceDock->show();
    applyViewChecks();
    m_scene->settings().CurrentModel = 0;
    deleteStaleWorkTextures();
    m_scene->InitDevice(deviceFactory ? deviceFactory : DeviceFactory([] { return createQtDevice(); }));
    m_appRunning = true;
    m_scene->settings().BackColor = kWhite;
    m_scene->settings().FloorColor = kWhite;
    build3DPanel();
    // The model shown when the program last closed (the first on a first start).
    const int model = std::clamp(settings.readInt(SettingKeys::CurrentModel, 0), 0, m_facePanel->models().count() - 1);
    m_facePanel->models().setCurrentIndex(model);
    m_modelSelection->select(model);
    connect(&m_facePanel->models(), &QComboBox::activated, this, [this](int index) { m_modelSelection->select(index); });
    TemplateBackup();
}

frmMain::~frmMain()
{
    // Children are hidden after this object's members are gone: the panel must not
    // report its hiding to them.
    m_pacer->shutDown();
    m_scene->setFrameWanted({});
    if (m_panel)
        disconnect(m_panel, nullptr, this, nullptr);
    // The image windows go with the window area, after this object has stopped being a
    // main window: what they report on their way out must not reach it.
    disconnect(m_documents, nullptr, this, nullptr);
    // Their drawing tools' overlays say goodbye with a change, which the edit menus would
    // follow into a window area that is half gone.
    for (frmImage *document : m_documents->documents()) {
        disconnect(&document->document(), nullptr, this, nullptr);
        disconnect(document, &frmImage::updateEditMenusRequested, nullptr, nullptr);
    }
    // The palettes go with the children too, after the tool state they would report to.
    disconnect(m_toolSettingsPalette, nullptr, this, nullptr);
    // The panel works on the scene: it goes first, while the scene is still there (a
    // number box that loses the focus as the windows close still applies its value).
    delete m_panelWindow;
    m_panelWindow = nullptr;
    m_panel = nullptr;
    if (!m_unloaded)
        m_scene->ReleaseDevice();
}

void frmMain::buildMenus()
{
    m_helpMenu = new HelpMenu({m_context.paths, m_context.settings, m_context.prompts, m_context.urlOpener, builtInWebsiteUrl(),
                               [this] { return describeRenderDevice(m_scene->sceneDevice().device()); }},
                              this);
    m_mainMenus = new MainMenus(this, m_helpMenu->menu());
    m_documentMenus = new DocumentMenus(this, *m_mainMenus, m_helpMenu->menu());
    m_viewToolbar = m_mainMenus->viewToolbar;
    m_viewColorBox = m_mainMenus->viewColorBox;
    m_viewToolSettings = m_mainMenus->viewToolSettings;
    m_viewFaceEditor = m_mainMenus->viewFaceEditor;
    m_menuSwap = new MenuBarSwap(*menuBar(), *m_mdi, m_mainMenus->menus(), m_documentMenus->menus());
    addStandardShortcuts();
}

void frmMain::connectCommands()
{
    CommandRegistry &commands = *m_commands;
    const MainMenus &main = *m_mainMenus;
    DocumentMenus &document = *m_documentMenus;
    commands.handle(main.preferences, [this] { showPreferences(); });
    commands.handle(main.exit, [this] { close(); });
    // Toggles act on their toggled signal, so that a check set in code acts too.
    connect(m_viewToolbar, &QAction::toggled, this, &frmMain::applyViewChecks);
    connect(m_viewFaceEditor, &QAction::toggled, this, [this](bool on) { m_faceDock->setVisible(on); });
    commands.handledElsewhere(m_viewToolbar);
    commands.handledElsewhere(m_viewFaceEditor);
    for (QAction *action : m_helpMenu->menu()->actions())
        if (!action->isSeparator())
            commands.handledElsewhere(action);

    commands.forward(main.newWindow, main.newImage);
    commands.forward(document.newWindow, main.newImage);
    commands.handle(main.cascade, [this] { m_mdi->cascadeSubWindows(); });
    commands.handle(main.tileHorizontal, [this] { WindowArrangement::tileRows(*m_mdi); });
    commands.handle(main.tileVertical, [this] { WindowArrangement::tileColumns(*m_mdi); });

    // The document's View items run the main ones and show their checks.
    for (const auto &[copy, original] : {std::pair{document.viewToolbar, main.viewToolbar},
                                         std::pair{document.viewFaceEditor, main.viewFaceEditor}})
        commands.handle(copy, [original, &document] {
            original->trigger();
            document.SetCheckedMenu();
        });
    for (QAction *original : {main.viewToolbar, main.viewColorBox, main.viewToolSettings, main.viewFaceEditor})
        connect(original, &QAction::toggled, &document, &DocumentMenus::SetCheckedMenu);
    connect(m_menuSwap, &MenuBarSwap::activeDocumentChanged, this, [this](QMdiSubWindow *active) {
        if (active)
            m_documentMenus->SetCheckedMenu();
        else
            m_statusPanels->setZoomText(QString());
    });

    // Everything else is tracked and, without a handler, stays disabled. New,
    // Open and the document's commands are connected to the document workspace
    // (connectDocuments); the palettes' items, the drawing tools, the editing commands and the filter browser
    // by their own parts.
    for (QMenu *menu : main.menus() + document.menus())
        for (QAction *action : menu->actions())
            if (!action->isSeparator() && !action->menu())
                commands.track(action);

    m_tools->setHooks({.startPolyline = {},
                       .showColorBox = [this] { m_viewColorBox->setChecked(true); },
                       .showTextDialog = {},
                       .setSelectNoneEnabled = {},
                       .selectPaletteTab =
                           [this](ToolSelection::PaletteTab tab) {
                               m_toolSettingsPalette->selectPage(static_cast<int>(tab));
                               // Qt reports no change for the page already in front: the
                               // palette's handler did not run, so the flag is cleared here.
                               m_tools->clearToolsTabSet();
                           },
                       .showToolSettings = [this] { m_viewToolSettings->setChecked(true); },
                       .toolSettingsChecked = [this] { return m_viewToolSettings->isChecked(); }});
}

void frmMain::connectTools()
{
    // Text waits for its dialog; every other tool acts on the canvas.
    for (int tool = ToolId::Select; tool <= ToolId::Zoom; ++tool)
        m_toolbars->enableTool(tool);
    m_tools->hooks().startPolyline = [this] {
        if (frmImage *active = m_documents->activeDocument())
            active->canvasInput().startPolyline();
    };
}

void frmMain::connectDocuments()
{
    CommandRegistry &commands = *m_commands;
    DocumentMenus &menus = *m_documentMenus;
    DocumentWorkspace &documents = *m_documents;
    commands.handle(m_mainMenus->newImage, [&documents] { documents.New(); });
    commands.handle(m_mainMenus->open, [&documents] { documents.Open(); });
    using Command = DocumentWorkspace::Command;
    for (const auto &[item, command] : {std::pair{menus.save, Command::Save}, std::pair{menus.saveAs, Command::SaveAs},
                                        std::pair{menus.close, Command::Close}, std::pair{menus.undo, Command::Undo},
                                        std::pair{menus.redo, Command::Redo},
                                        std::pair{menus.imageProperties, Command::Properties}}) {
        // The workspace runs these itself; the menu items and buttons forward to them.
        commands.handledElsewhere(&documents.action(command));
        commands.forward(item, &documents.action(command));
    }

    // The window's own view commands, run on the active document.
    commands.handle(menus.zoom1To1, [&documents] {
        if (frmImage *active = documents.activeDocument())
            active->zoomOneToOne();
    });
    commands.handle(menus.rulers, [&documents, &menus] {
        if (frmImage *active = documents.activeDocument())
            active->setRulersShown(menus.rulers->isChecked());
    });

    // Undo and Redo answer to their keys inside each image window; the image toolbar
    // shows while there are windows.
    connect(&documents, &DocumentWorkspace::documentCountChanged, this, [this](int count) {
        for (frmImage *document : m_documents->documents())
            m_documentMenus->attachToDocumentWindow(document);
        m_toolbars->setDocumentCount(count);
    });
    connect(&documents, &DocumentWorkspace::activeDocumentChanged, this, [this](frmImage *active) {
        if (active)
            m_documentMenus->rulers->setChecked(active->rulersShown());
    });
    connect(&documents, &DocumentWorkspace::zoomTextChanged, m_statusPanels, &StatusPanels::setZoomText);
}

void frmMain::connectPrintWrap()
{
    auto *action = new QAction(QStringLiteral("&Book from print cover..."), this);
    action->setObjectName(QStringLiteral("mnuBookFromPrintCover"));
    action->setStatusTip(QStringLiteral("Make a book model from its print-ready full cover: back, spine and front."));
    // One action in both File menus (the document's menus replace the main ones while an
    // image window is active) and in the face menu, each time just after "Open...".
    QList<QMenu *> fileMenus;
    for (QMenu *menu : mainMenus().menus() + documentMenus().menus()) {
        if (menu->objectName() == QLatin1String("mnuFile") || menu->objectName() == QLatin1String("mnuDocFile"))
            fileMenus << menu;
    }
    for (QMenu *menu : fileMenus) {
        const QList<QAction *> actions = menu->actions();
        const auto open = std::find(actions.begin(), actions.end(), mainMenus().open);
        QAction *before = open != actions.end() && open + 1 != actions.end() ? *(open + 1) : nullptr;
        menu->insertAction(before, action);
    }
    m_faceCommands->faceMenu().addSeparator();
    m_faceCommands->faceMenu().addAction(action);

    m_commands->handle(action, [this] {
        PrintWrapDialog dialog(m_context.prompts, m_context.settings, m_scene->settings().CurrentModel, this);
        if (dialog.exec() != QDialog::Accepted || !dialog.model())
            return;
        const PrintWrapContext context{*m_slots, m_context.prompts, *m_scene, *m_panel,
                                       [this](int model) {
                                           m_facePanel->models().setCurrentIndex(model);
                                           m_modelSelection->select(model);
                                       },
                                       [this] { TemplateBackup(); }};
        applyPrintWrap(context, dialog.wrap(), dialog.spec(), *dialog.model());
    });
}

void frmMain::connectTextDialog()
{
    auto *link = new TextDialogLink(*m_documents, m_context.prompts, *this);
    ToolSelection::Hooks hooks = m_tools->hooks();
    hooks.showTextDialog = [link] { link->insertText(); };
    m_tools->setHooks(std::move(hooks));
    m_toolbars->enableTool(ToolSelection::kText);
}

void frmMain::connectEditCommands()
{
    CommandRegistry &commands = *m_commands;
    DocumentMenus &menus = *m_documentMenus;
    DocumentWorkspace &documents = *m_documents;
    Prompts &prompts = m_context.prompts;
    // The copied layer belongs to the program, not to a window: it outlives the window it
    // came from.
    auto *clipboard = new LayerClipboard(this);
    clipboard->setObjectName(QStringLiteral("LayerClipboard"));
    auto *contextMenu = new DocumentContextMenu(commands, menus, this);

    const auto commandsOn = [clipboard, &prompts](frmImage &window) {
        const QPoint scroll(window.horizontalBar().value(), window.verticalBar().value());
        return EditCommands({window.document(), scroll, window.Factor(), *clipboard, prompts});
    };
    // Asking the clipboard means asking its owner, maybe another program: the answer is
    // kept until the clipboard says it changed, not asked again at every change of a
    // document (a drag changes it at every mouse move).
    auto pictureThere = std::make_shared<bool>(clipboard->hasPicture());
    // UpdateEditMenus, and the items that follow the clipboard or need a document.
    const auto update = [&documents, &menus, pictureThere, contextMenu] {
        frmImage *active = documents.activeDocument();
        const EditMenuState state = active ? EditCommands::UpdateEditMenus(active->document()) : EditMenuState{};
        for (QAction *item : {menus.cut, menus.copy, menus.mergeWithBackground, menus.selectNone})
            item->setEnabled(state.layerSelected);
        contextMenu->setOrderState(state.order.bringToBack, state.order.stepBack, state.order.stepFront,
                                   state.order.bringToFront);
        const bool picture = active && *pictureThere;
        menus.paste->setEnabled(picture);
        menus.pasteAsNewImage->setEnabled(picture);
        for (QAction *item : {menus.pasteFromFile, menus.flipVertical, menus.flipHorizontal, menus.rotate90Cw,
                              menus.rotate90Ccw})
            item->setEnabled(active != nullptr);
    };
    const auto onActive = [commandsOn, update, &documents](auto command) {
        return [commandsOn, update, &documents, command] {
            if (frmImage *active = documents.activeDocument()) {
                EditCommands edit = commandsOn(*active);
                command(edit);
            }
            update();
        };
    };

    commands.handle(menus.copy, onActive([](EditCommands &edit) { edit.Copy(); }));
    commands.handle(menus.cut, onActive([](EditCommands &edit) { edit.Cut(); }));
    commands.handle(menus.paste, onActive([](EditCommands &edit) { edit.Paste(); }));
    commands.handle(menus.mergeWithBackground, onActive([](EditCommands &edit) { edit.MergeWithBackground(); }));
    commands.handle(menus.selectNone, onActive([](EditCommands &edit) { edit.SelectNone(); }));
    for (const auto &[item, turn] : {std::pair{menus.flipVertical, ImageTurn::FlipVertical},
                                     std::pair{menus.flipHorizontal, ImageTurn::FlipHorizontal},
                                     std::pair{menus.rotate90Cw, ImageTurn::Rotate90Cw},
                                     std::pair{menus.rotate90Ccw, ImageTurn::Rotate90Ccw}})
        commands.handle(item, onActive([turn](EditCommands &edit) { edit.turn(turn); }));
    commands.handle(contextMenu->bringToBack, onActive([](EditCommands &edit) { edit.BringToBack(); }));
    commands.handle(contextMenu->stepBack, onActive([](EditCommands &edit) { edit.StepBack(); }));
    commands.handle(contextMenu->stepFront, onActive([](EditCommands &edit) { edit.StepFront(); }));
    commands.handle(contextMenu->bringToFront, onActive([](EditCommands &edit) { edit.BringToFront(); }));
    commands.handle(menus.pasteFromFile, onActive([&documents](EditCommands &edit) {
        if (const std::optional<QString> path = documents.choosePictureFile())
            edit.PasteFromFile(*path);
    }));
    commands.handle(menus.pasteAsNewImage, [&documents, clipboard, update] {
        if (const std::optional<NewImagePaste> pasted = pasteForNewImage(*clipboard)) {
            frmImage *window = documents.newImage(pasted->size, Qt::white);
            EditCommands::addLayer(window->document(), pasted->layer, pasted->select);
        }
        update();
    });

    // The menus follow the active document's selection, which every change of its
    // layers or of its overlay (the handles) may have moved.
    auto watched = std::make_shared<QMetaObject::Connection>();
    connect(&documents, &DocumentWorkspace::activeDocumentChanged, this, [this, watched, update](frmImage *active) {
        disconnect(*watched);
        if (active)
            *watched = connect(&active->document(), &ImageDocument::changed, this, update);
        update();
    });
    connect(clipboard, &LayerClipboard::pictureAvailabilityChanged, this, [pictureThere, update](bool available) {
        *pictureThere = available;
        update();
    });
    connect(&documents, &DocumentWorkspace::documentCountChanged, this, [this, contextMenu, update] {
        for (frmImage *document : m_documents->documents()) {
            connect(document, &frmImage::contextMenuRequested, contextMenu, &DocumentContextMenu::showAt,
                    Qt::UniqueConnection);
            // Once per window (a lambda cannot be a unique connection).
            if (!document->property("vantrelEditMenus").toBool()) {
                document->setProperty("vantrelEditMenus", true);
                connect(document, &frmImage::updateEditMenusRequested, contextMenu, update);
            }
        }
        // Not now: a window going is half destroyed and may still count as the active one.
        QMetaObject::invokeMethod(this, update, Qt::QueuedConnection);
    });
    update();
}

void frmMain::buildPalettes()
{
    m_toolSettingsPalette = new frmTools(m_toolSettings, this);
    m_colorBoxPalette = new frmColorBox(m_colourBox, m_context.prompts, this);

    // A page the user brings to the front picks its tool, as if its button were pressed;
    // not while the tool bar itself is choosing the page for a tool.
    connect(m_toolSettingsPalette, &frmTools::pageChosen, this, [this](int page) {
        if (!m_tools->ToolsTabSet())
            m_tools->pressToolButton(frmTools::toolForPage(page) - 3);
        m_tools->clearToolsTabSet();
    });

    CommandRegistry &commands = *m_commands;
    DocumentMenus &document = *m_documentMenus;
    const struct {
        PaletteWindow *palette;
        QAction *check;
        QAction *copy;
        QPoint offset; // first place, from the main window's top left corner
    } palettes[] = {{m_toolSettingsPalette, m_viewToolSettings, document.viewToolSettings, QPoint(16, 96)},
                    {m_colorBoxPalette, m_viewColorBox, document.viewColorBox,
                     QPoint(16, 96 + m_toolSettingsPalette->height() + 48)}};
    for (const auto &[palette, check, copy, offset] : palettes) {
        m_paletteVisibility->addPalette(palette, check);
        // The check decides, whoever sets it: the menus, the tool bar's rule, the settings.
        connect(check, &QAction::toggled, palette, [this, palette, offset, placed = false](bool on) mutable {
            if (on && !placed) {
                palette->move(geometry().topLeft() + offset);
                placed = true;
            }
            palette->setVisible(on);
        });
        commands.handle(check, [this] { activateWindow(); });
        commands.handle(copy, [check, &document] {
            check->trigger();
            document.SetCheckedMenu();
        });
        connect(palette, &PaletteWindow::closeBoxPressed, check, [check] { check->setChecked(false); });
    }
}

void frmMain::connectImageDialogs()
{
    // Each dialog works on the active document's background, modal over the window, and
    // the document is redrawn once it closes.
    const auto showOn = [this](auto makeDialog) {
        frmImage *active = m_documents->activeDocument();
        if (!active)
            return;
        QDialog *dialog = makeDialog(active->document(), active);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QDialog::finished, active, [active] { active->canvas().update(); });
        dialog->open();
    };
    m_commands->handle(m_documentMenus->filterBrowser, [showOn] {
        showOn([](ImageDocument &document, QWidget *parent) -> QDialog * { return new frmFiltBrow(document, parent); });
    });
    m_commands->handle(m_documentMenus->resizeImage, [showOn] {
        showOn([](ImageDocument &document, QWidget *parent) -> QDialog * { return new frmResize(document, parent); });
    });
}

void frmMain::addStandardShortcuts()
{
    const MainMenus &main = *m_mainMenus;
    const DocumentMenus &document = *m_documentMenus;
    QList<QAction *> own;
    for (QMenu *menu : main.menus() + document.menus())
        own += menu->actions();
    addStandardKeys({{main.newImage, QKeySequence::New},
                     {main.open, QKeySequence::Open},
                     {main.preferences, QKeySequence::Preferences},
                     {main.exit, QKeySequence::Quit},
                     {document.close, QKeySequence::Close},
                     {document.save, QKeySequence::Save},
                     {document.saveAs, QKeySequence::SaveAs},
                     {document.undo, QKeySequence::Undo},
                     {document.redo, QKeySequence::Redo},
                     {document.cut, QKeySequence::Cut},
                     {document.copy, QKeySequence::Copy},
                     {document.paste, QKeySequence::Paste}},
                    own);
}

void frmMain::installWindowIcon()
{
    // Every window without an icon of its own (dialogs, the MDI windows, message boxes)
    // takes the application's, which otherwise is Qt's logo.
    const QIcon icon(m_context.paths.dataFile(QStringLiteral("vantrel.png")));
    if (icon.isNull())
        return;
    QApplication::setWindowIcon(icon);
    setWindowIcon(icon);
}

void frmMain::buildToolbarStrip()
{
    m_toolbarStrip = addToolBar(QStringLiteral("Toolbar"));
    m_toolbarStrip->setObjectName(QStringLiteral("Pic_Toolbar"));
    m_toolbarStrip->setMovable(false);
    const DocumentMenus &document = *m_documentMenus;
    MainToolbars::Commands commands{m_mainMenus->newImage, m_mainMenus->open, document.save,  document.cut,
                                    document.copy,         document.paste,    document.pasteFromFile,
                                    document.undo,         document.redo};
    m_toolbars = new MainToolbars(*m_toolbarStrip, m_context.paths, *m_commands, *m_tools, commands);
}

void frmMain::buildFacePanel()
{
    m_faceDock = new QDockWidget(this);
    m_faceDock->setObjectName(QStringLiteral("ModelSettings"));
    m_faceDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_faceDock->setAllowedAreas(Qt::RightDockWidgetArea);

    // Title strip: "Face editor" in white on blue, with the close button at its right.
    auto *title = new QWidget(m_faceDock);
    title->setAutoFillBackground(true);
    QPalette strip = title->palette();
    strip.setColor(QPalette::Window, QColor(63, 136, 171));
    strip.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(strip);
    auto *titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(4, 1, 1, 1);
    titleLayout->addWidget(new QLabel(QStringLiteral("Face editor"), title), 1);
    auto *close = new QToolButton(title);
    close->setObjectName(QStringLiteral("Cmd_Cancel"));
    close->setText(QStringLiteral("X"));
    connect(close, &QToolButton::clicked, this, [this] { m_viewFaceEditor->setChecked(false); });
    titleLayout->addWidget(close);
    m_faceDock->setTitleBarWidget(title);

    auto *clip = new QScrollArea(m_faceDock);
    clip->setObjectName(QStringLiteral("Frm_Drag"));
    clip->setWidgetResizable(true);
    clip->setFrameShape(QFrame::NoFrame);
    clip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_facePanel = new FacePanel(clip);
    clip->setWidget(m_facePanel);
    clip->setMinimumWidth(4005 / 15);
    m_faceDragScroll = new FaceDragScroll(
        *clip, m_facePanel->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^Frm_Tools_\\d$"))));
    m_faceDock->setWidget(clip);
    addDockWidget(Qt::RightDockWidgetArea, m_faceDock);

    connect(&m_facePanel->undo(), &QPushButton::clicked, this, [this] { stepHistory(true); });
    connect(&m_facePanel->redo(), &QPushButton::clicked, this, [this] { stepHistory(false); });
    // The keys work only where the faces are being worked on: an image document will
    // want the same keys for its own history.
    m_undoAction = new QAction(this);
    m_undoAction->setObjectName(QStringLiteral("actFaceUndo"));
    m_undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redoAction = new QAction(this);
    m_redoAction->setObjectName(QStringLiteral("actFaceRedo"));
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction *action : {m_undoAction, m_redoAction}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_faceDock->addAction(action);
    }
    connect(m_undoAction, &QAction::triggered, this, [this] { stepHistory(true); });
    connect(m_redoAction, &QAction::triggered, this, [this] { stepHistory(false); });
    connect(&m_facePanel->view3D(), &QPushButton::clicked, this, &frmMain::toggle3DView);

    m_facePanel->faces().showSlots(m_slots.get());
    connect(m_slots.get(), &FaceSlots::slotChanged, this, &frmMain::RefreshTextures);
    const QCheckBox &withoutPrompting = m_facePanel->updateWithoutPrompting();
    FaceCommands::Context commands{m_facePanel->faces(),
                                   *m_slots,
                                   m_context.prompts,
                                   m_context.settings,
                                   *m_documents,
                                   [this] { TemplateBackup(); },
                                   [this] { return m_scene->settings().CurrentModel; },
                                   [&withoutPrompting] { return withoutPrompting.isChecked(); }};
    m_faceCommands = new FaceCommands(std::move(commands), this);
    connect(&m_facePanel->updateFace(), &QPushButton::clicked, m_faceCommands, &FaceCommands::UpdateFace);
    connect(&m_facePanel->editFace(), &QPushButton::clicked, m_faceCommands, &FaceCommands::EditSelectedFace);
    connect(&m_facePanel->clearFace(), &QPushButton::clicked, m_faceCommands, &FaceCommands::ClearFace);
    connect(&m_facePanel->loadTemplate(), &QPushButton::clicked, this, [this] { showTemplates(QStringLiteral("SELECT")); });
    connect(&m_facePanel->saveTemplate(), &QPushButton::clicked, this, [this] { showTemplates(QStringLiteral("SAVE")); });
}

void frmMain::build3DPanel()
{
    const FaceSlots &faceSlots = *m_slots;
    frm3DPanel::Services services{*m_scene, m_context.prompts, m_context.settings, m_context.paths,
                                  [&faceSlots](int face) { return faceSlots.picture(face).size(); }};
    m_panel = new frm3DPanel(std::move(services));
    m_panelWindow = m_mdi->addSubWindow(m_panel);
    m_panelWindow->setObjectName(QStringLiteral("frm3DPanelWindow"));
    m_menuSwap->addNonDocumentWindow(m_panelWindow);
    restore3DViewPlacement();
    m_panelWindow->addActions({m_undoAction, m_redoAction});
    m_panelWindow->hide();
    m_modelSelection = std::make_unique<ModelSelection>(m_facePanel->faces(), *m_slots, *m_scene, *m_panel);
    m_modelSelection->setTemplateIndexLoader([this] { LoadTemplateIndex(); });
    // The caption follows the view's window, not the panel's own show and hide events:
    // those also come while the window stays open (maximising it, minimising the program).
    connect(m_panel, &frm3DPanel::visibilityChanged, this, [this](bool visible) {
        m_pacer->setViewVisible(visible && m_appRunning);
        showView3DCaption();
    });
    m_mdi->viewport()->installEventFilter(this);
    // Every change of a face (load, clear, drop, template, history step, a model with
    // fewer faces) goes through the slots: the still then shows an old picture.
    connect(m_slots.get(), &FaceSlots::slotChanged, m_panel, &frm3DPanel::showLiveView);
    connect(m_panel, &frm3DPanel::defaultSettingsApplied, this, [this] { m_modelSelection->applyFaceSizes(); });
}

void frmMain::toggle3DView()
{
    if (m_panelWindow->isHidden()) {
        m_scene->BuildModelGeometry();
        // The first time at the panel's own size; later at the size the user left it.
        const QSize wanted = m_panelWindowPlaced ? m_panelWindow->size().expandedTo(m_panelWindow->minimumSizeHint())
                                                 : m_panelWindow->sizeHint();
        m_panel->show();
        SubWindowPlacement::showInside(*m_panelWindow, *m_mdi, *this, wanted);
        m_panelWindowPlaced = true;
        m_mdi->setActiveSubWindow(m_panelWindow);
    } else {
        if (QMdiSubWindow *active = m_mdi->activeSubWindow(); active && active != m_panelWindow)
            active->showNormal();
        m_panel->close();
    }
    showView3DCaption();
}

void frmMain::showView3DCaption()
{
    m_facePanel->view3D().setText(m_panelWindow->isHidden() ? FacePanel::kView3DCaption : FacePanel::kBackTo2DCaption);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // A smaller area (the main window restored or made smaller) keeps the open view whole.
    if (m_mdi && watched == m_mdi->viewport() && event->type() == QEvent::Resize && m_panelWindow)
        SubWindowPlacement::keepInside(*m_panelWindow, *m_mdi);
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::RefreshTextures(int index)
{
    m_scene->sceneDevice().LoadFaceTexture(m_slots->hasPicture(index) ? m_slots->workTexture(index) : QString(), index);
    // The frame samples the face textures directly, so the geometry need not be rebuilt
    // for a new picture: drawing the next frame is enough.
    m_scene->invalidate();
}

void frmMain::TemplateBackup()
{
    m_history->TemplateBackup(*m_slots);
    showHistoryState();
}

void frmMain::showHistoryState()
{
    const bool back = m_history->canStepBack();
    const bool forward = m_history->canStepForward();
    m_facePanel->undo().setEnabled(back);
    m_facePanel->redo().setEnabled(forward);
    m_undoAction->setEnabled(back);
    m_redoAction->setEnabled(forward);
}

void frmMain::LoadTemplateIndex()
{
    const QString path = m_context.settings.templateFolder(m_context.paths) + QStringLiteral("/Templates.tpl");
    // The library object stays the same while its file does, so whoever holds it keeps
    // a valid one.
    if (!m_templates || m_templates->path() != path)
        m_templates = std::make_unique<TemplateLibrary>(path, m_context.paths.workFolder());
    // A damaged library reads as empty; the dialog says why when a write is refused.
    if (const TemplateStatus status = m_templates->reload(); !status)
        qCWarning(lcApp) << "template library not read:" << status.message;
}

void frmMain::showTemplates(const QString &tag)
{
    if (!m_templates)
        LoadTemplateIndex();
    frmTemplates::Context context{*m_templates, m_slots->filledFaces(), m_slots->count(),
                                  m_context.paths.workFolder(), m_context.settings.jpegQuality(), m_context.prompts};
    auto *dialog = new frmTemplates(std::move(context), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTag(tag);
    connect(dialog, &frmTemplates::faceAssigned, this, &frmMain::assignTemplateFaces);
    connect(dialog, &frmTemplates::templateSaved, this, [this] {
        for (int i = 1; i <= kMaxFaces; ++i)
            RefreshTextures(i);
    });
    dialog->open();
}

void frmMain::assignTemplateFaces(const AssignedFaces &assigned)
{
    BusyPointer busy;
    // A stored face that does not read as a picture leaves its slot empty.
    if (const SlotResult result = m_slots->assignTemplate(assigned.faces); !result) {
        m_context.prompts.error(kWorkTextureFailureText, result.error);
        return;
    }
    TemplateBackup();
}

void frmMain::showPreferences()
{
    frmPreferences::Context context{m_context.paths, m_context.settings, m_context.prompts, [this] { LoadTemplateIndex(); }};
    auto *dialog = new frmPreferences(std::move(context), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void frmMain::stepHistory(bool back)
{
    BusyPointer busy;
    const auto reapplyModel = [this] { m_modelSelection->select(m_scene->settings().CurrentModel); };
    if (back)
        m_history->stepBack(*m_slots, reapplyModel);
    else
        m_history->stepForward(*m_slots, reapplyModel);
    showHistoryState();
}

void frmMain::restorePlacement()
{
    const QRect saved = WindowPlacement::load(m_context.settings).toPixels(logicalDpi(this));
    // A placement saved on a larger or a disconnected screen is brought where it can be
    // reached and seen whole.
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen == QGuiApplication::primaryScreen())
            areas.prepend(screen->availableGeometry());
        else
            areas.append(screen->availableGeometry());
    }
    const QRect pixels = WindowPlacement::onScreen(saved, areas);
    resize(pixels.size());
    move(pixels.topLeft());
}

void frmMain::restore3DViewPlacement()
{
    // Where the user left the view; the first toggle then opens it there (moved only as
    // far as the window area makes necessary).
    const SettingsStore &settings = m_context.settings;
    const QRect view(settings.readInt(SettingKeys::View3DLeft, 0), settings.readInt(SettingKeys::View3DTop, 0),
                     settings.readInt(SettingKeys::View3DWidth, 0), settings.readInt(SettingKeys::View3DHeight, 0));
    if (view.width() <= 0 || view.height() <= 0)
        return;
    m_panelWindow->setGeometry(view);
    m_panelWindowPlaced = true;
}

void frmMain::applyViewChecks()
{
    m_toolbarStrip->setVisible(m_viewToolbar->isChecked());
}

void frmMain::deleteStaleWorkTextures()
{
    for (int n = 0; n <= 2; ++n) {
        const QString name = m_context.paths.workFile(QStringLiteral("Texture%1.bmp").arg(n));
        if (FileExists(name, &m_context.prompts))
            QFile::remove(name);
    }
}

void frmMain::savePlacementAndChecks()
{
    SettingsStore &settings = m_context.settings;
    settings.writeBool(SettingKeys::Toolbar, m_viewToolbar->isChecked());
    settings.writeBool(SettingKeys::ColorBox, m_viewColorBox->isChecked());
    settings.writeBool(SettingKeys::SettingsBar, m_viewToolSettings->isChecked());
    if (!isMinimized())
        WindowPlacement::fromPixels(QRect(pos(), size()), logicalDpi(this)).save(settings);
    settings.writeInt(SettingKeys::CurrentModel, m_scene->settings().CurrentModel);
    // A maximised or minimised view keeps the place it had as a window.
    if (m_panelWindowPlaced && !m_panelWindow->isMaximized() && !m_panelWindow->isMinimized()) {
        const QRect view = m_panelWindow->geometry();
        settings.writeInt(SettingKeys::View3DLeft, view.x());
        settings.writeInt(SettingKeys::View3DTop, view.y());
        settings.writeInt(SettingKeys::View3DWidth, view.width());
        settings.writeInt(SettingKeys::View3DHeight, view.height());
    }
    settings.sync();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Asking first: a document the user keeps keeps the program running.
    if (!m_unloaded && !m_documents->closeAll()) {
        event->ignore();
        return;
    }
    if (!m_unloaded) {
        m_unloaded = true;
        m_history->cleanUp();
        m_slots->removeWorkTextures();
        savePlacementAndChecks();
        m_appRunning = false;
        m_pacer->shutDown();
        m_scene->ReleaseDevice();
    }
    event->accept();
}

bool frmMain::renderFrame()
{
    if (!m_appRunning)
        return false;
    if (m_scene->renderIfNeeded())
        m_panel->presentFrame();
    return m_scene->needsFrame();
}
