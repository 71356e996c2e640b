#include "app/frmMain.h"

#include "app/FramePacer.h"
#include "app/WindowPlacement.h"
#include "base/AppPaths.h"
#include "base/FileHelpers.h"
#include "base/Logging.h"
#include "base/Prompts.h"
#include "base/Settings.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

double logicalDpi(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

QString workTextureName(const AppPaths &paths, int n)
{
    return paths.workFile(QStringLiteral("Texture%1.bmp").arg(n));
}

} // namespace

frmMain::frmMain(AppContext context, QWidget *parent)
    : QMainWindow(parent), m_context(context), m_pacer(std::make_unique<FramePacer>([this] { renderFrame(); }))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kApplicationTitle);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIArea"));
    m_mdi->setMinimumSize(64, 64);
    setCentralWidget(m_mdi);
    buildMenus();
    buildToolbarStrip();
    buildFacePanel();
    auto *hour = new QLabel(this);
    hour->setObjectName(QStringLiteral("StatusBar1_Hour"));
    auto *zoom = new QLabel(this);
    zoom->setObjectName(QStringLiteral("StatusBar1_Zoom"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(zoom, 1);
    statusBar()->addPermanentWidget(hour);

    // Start-up, in order. Steps that belong to parts of the program not built yet
    // (image editor tool, palettes, help, model selection, face history) join here as
    // those parts arrive.
    restorePlacement();
    const SettingsStore &settings = m_context.settings;
    m_viewToolbar->setChecked(settings.readBool(SettingKeys::Toolbar, SettingDefaults::Toolbar));
    m_viewColorBox->setChecked(settings.readBool(SettingKeys::ColorBox, SettingDefaults::ColorBox));
    m_viewToolSettings->setChecked(settings.readBool(SettingKeys::SettingsBar, SettingDefaults::SettingsBar));
    m_viewFaceEditor->setChecked(true);
    m_facePanel->show();
    applyViewChecks();
    m_scene.CurrentModel = 0;
    deleteStaleWorkTextures();
    m_appRunning = true;
    m_scene.BackColor = kWhite;
    m_scene.FloorColor = kWhite;
}

frmMain::~frmMain() = default;

void frmMain::buildMenus()
{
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
    connect(m_viewToolbar, &QAction::toggled, this, &frmMain::applyViewChecks);
    connect(m_viewFaceEditor, &QAction::toggled, this, [this](bool on) { m_facePanel->setVisible(on); });
}

void frmMain::buildToolbarStrip()
{
    m_toolbarStrip = addToolBar(QStringLiteral("Toolbar"));
    m_toolbarStrip->setObjectName(QStringLiteral("Pic_Toolbar"));
    m_toolbarStrip->setMovable(false);
}

void frmMain::buildFacePanel()
{
    m_facePanel = new QDockWidget(this);
    m_facePanel->setObjectName(QStringLiteral("ModelSettings"));
    m_facePanel->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_facePanel->setAllowedAreas(Qt::RightDockWidgetArea);

    // Title strip: "Face editor" in white on blue, with the close button at its right.
    auto *title = new QWidget(m_facePanel);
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
    m_facePanel->setTitleBarWidget(title);

    auto *content = new QWidget(m_facePanel);
    content->setObjectName(QStringLiteral("Frm_Drag"));
    content->setMinimumWidth(4005 / 15);
    auto *layout = new QVBoxLayout(content);
    layout->addStretch(1);
    m_facePanel->setWidget(content);
    addDockWidget(Qt::RightDockWidgetArea, m_facePanel);
}

void frmMain::restorePlacement()
{
    const QRect pixels = WindowPlacement::load(m_context.settings).toPixels(logicalDpi(this));
    resize(pixels.size());
    move(pixels.topLeft());
}

void frmMain::applyViewChecks()
{
    // The colour box and tool settings palettes join here when the image editor exists.
    m_toolbarStrip->setVisible(m_viewToolbar->isChecked());
}

void frmMain::deleteStaleWorkTextures()
{
    for (int n = 0; n <= 2; ++n) {
        const QString name = workTextureName(m_context.paths, n);
        if (FileExists(name, &m_context.prompts))
            QFile::remove(name);
    }
}

void frmMain::deleteWorkTextures()
{
    for (int n = 1; n <= 15; ++n) {
        const QString name = workTextureName(m_context.paths, n);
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
    if (!isMinimized()) {
        // The frame geometry is what placement restores with move()/resize(): position of
        // the frame, size of the client area.
        const QRect placed(pos(), size());
        WindowPlacement::fromPixels(placed, logicalDpi(this)).save(settings);
    }
    settings.sync();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded) {
        m_unloaded = true;
        deleteWorkTextures();
        savePlacementAndChecks();
        m_appRunning = false;
        m_pacer->shutDown();
    }
    event->accept();
}

void frmMain::renderFrame()
{
    // Filled in by the 3D view: one frame of the scene when something it shows changed.
}
