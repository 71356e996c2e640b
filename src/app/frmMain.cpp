#include "app/frmMain.h"

#include "app/DocumentWorkspace.h"
#include "app/FaceCommands.h"
#include "app/FacePanel.h"
#include "app/FramePacer.h"
#include "app/ModelSelection.h"
#include "app/SubWindowPlacement.h"
#include "app/frmPreferences.h"
#include "app/help/HelpMenu.h"
#include "app/help/SystemInfo.h"
#include "app/WindowPlacement.h"
#include "base/AppPaths.h"
#include "base/BusyPointer.h"
#include "base/FileHelpers.h"
#include "base/Logging.h"
#include "base/Prompts.h"
#include "base/Settings.h"
#include "faces/FaceHistory.h"
#include "faces/TemplateLibrary.h"
#include "faces/widgets/FaceManager.h"
#include "faces/widgets/frmTemplates.h"
#include "scene/gl/GlDevice.h"
#include "scene/CoverScene.h"
#include "scene/panel/frm3DPanel.h"

#include <QAction>
#include <QApplication>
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
#include <QScreen>
#include <QScrollArea>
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
      m_pacer(std::make_unique<FramePacer>([this] { renderFrame(); }))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kApplicationTitle);
    installWindowIcon();

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIArea"));
    m_mdi->setMinimumSize(64, 64);
    setCentralWidget(m_mdi);
    m_documents = new DocumentWorkspace(*m_mdi, m_context.paths, m_context.settings, m_context.prompts, this);
    buildMenus();
    buildToolbarStrip();
    buildFacePanel();
    auto *zoom = new QLabel(this);
    zoom->setObjectName(QStringLiteral("StatusBar1_Zoom"));
    auto *hour = new QLabel(this);
    hour->setObjectName(QStringLiteral("StatusBar1_Hour"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(zoom, 1);
    statusBar()->addPermanentWidget(hour);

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
    if (m_panel)
        disconnect(m_panel, nullptr, this, nullptr);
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
    QMenu *image = menuBar()->addMenu(QStringLiteral("&Image"));
    image->setObjectName(QStringLiteral("mnuFile"));
    QAction *newImage = image->addAction(QStringLiteral("&New"));
    newImage->setObjectName(QStringLiteral("mnuNew"));
    connect(newImage, &QAction::triggered, m_documents, &DocumentWorkspace::New);
    QAction *open = image->addAction(QStringLiteral("&Open..."));
    open->setObjectName(QStringLiteral("mnuOpen"));
    connect(open, &QAction::triggered, m_documents, &DocumentWorkspace::Open);
    image->addSeparator();
    QAction *preferences = image->addAction(QStringLiteral("&Preferences"));
    preferences->setObjectName(QStringLiteral("mnuPreferences"));
    connect(preferences, &QAction::triggered, this, &frmMain::showPreferences);
    image->addSeparator();
    QAction *exit = image->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    auto checkable = [view](const QString &text, const QString &name) {
        QAction *action = view->addAction(text);
        action->setObjectName(name);
        action->setCheckable(true);
        return action;
    };
    m_viewToolbar = checkable(QStringLiteral("&Toolbar"), QStringLiteral("mnuToolbar"));
    m_viewColorBox = checkable(QStringLiteral("&Color Box"), QStringLiteral("mnuColorBox"));
    m_viewToolSettings = checkable(QStringLiteral("&Tool Settings"), QStringLiteral("mnuToolSettings"));
    m_viewFaceEditor = checkable(QStringLiteral("&Face Editor"), QStringLiteral("mnuFaceEditor"));
    // Their checks are kept and stored, but there is nothing to show until the image
    // editor brings the palettes.
    m_viewColorBox->setEnabled(false);
    m_viewToolSettings->setEnabled(false);
    connect(m_viewToolbar, &QAction::toggled, this, &frmMain::applyViewChecks);
    connect(m_viewFaceEditor, &QAction::toggled, this, [this](bool on) { m_faceDock->setVisible(on); });

    m_helpMenu = new HelpMenu({m_context.paths, m_context.settings, m_context.prompts, m_context.urlOpener, builtInWebsiteUrl(),
                               [this] { return describeRenderDevice(m_scene->sceneDevice().device()); }},
                              this);
    menuBar()->addMenu(m_helpMenu->menu());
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
    FaceCommands::Context commands{m_facePanel->faces(), *m_slots, m_context.prompts, m_context.settings, [this] { TemplateBackup(); }};
    m_faceCommands = new FaceCommands(std::move(commands), this);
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
    // The colour box and tool settings palettes join here when the image editor exists.
    // A strip without buttons would only be an empty band under the menu.
    m_toolbarStrip->setVisible(m_viewToolbar->isChecked() && !m_toolbarStrip->actions().isEmpty());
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

void frmMain::renderFrame()
{
    if (m_appRunning && m_scene->renderIfNeeded())
        m_panel->presentFrame();
}
