#pragma once
#include "app/AppContext.h"
#include "scene/SceneSettings.h"

#include <QMainWindow>
#include <memory>

class FramePacer;
class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QToolBar;

// The application's frame: an MDI area for image documents and the 3D view panel, the
// toolbar strip along the top, the face editor panel along the right edge and a status
// bar. Its constructor is the start-up ("load") sequence and closeEvent the shutdown
// ("unload") sequence.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(AppContext context, QWidget *parent = nullptr);
    ~frmMain() override;

    // True from the end of start-up until shutdown begins.
    bool AppRunning() const { return m_appRunning; }

    SceneSettings &sceneSettings() { return m_scene; }
    QMdiArea *mdiArea() const { return m_mdi; }
    FramePacer &pacer() { return *m_pacer; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolbarStrip();
    void buildFacePanel();
    void restorePlacement();
    void applyViewChecks();
    void deleteStaleWorkTextures();
    void deleteWorkTextures();
    void savePlacementAndChecks();
    void renderFrame();

    AppContext m_context;
    SceneSettings m_scene;
    bool m_appRunning = false;
    bool m_unloaded = false;

    QMdiArea *m_mdi = nullptr;
    QToolBar *m_toolbarStrip = nullptr;
    QDockWidget *m_facePanel = nullptr;
    QAction *m_viewToolbar = nullptr;
    QAction *m_viewColorBox = nullptr;
    QAction *m_viewToolSettings = nullptr;
    QAction *m_viewFaceEditor = nullptr;
    std::unique_ptr<FramePacer> m_pacer;
};
