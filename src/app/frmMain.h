#pragma once
#include "app/AppContext.h"
#include "editor/ColourBox.h"
#include "editor/tools/ToolSettings.h"
#include "faces/FaceSlots.h"
#include "faces/TemplatePictures.h"
#include "scene/SceneDevice.h"

#include <QMainWindow>
#include <memory>

class ColourBox;
class CommandRegistry;
class CoverScene;
class DocumentWorkspace;
class DocumentMenus;
class FaceCommands;
class FaceDragScroll;
class MainMenus;
class MainToolbars;
class MenuBarSwap;
class PaletteVisibility;
class StatusPanels;
class ToolSelection;
class FaceHistory;
class FacePanel;
class FramePacer;
class HelpMenu;
class ModelSelection;
class QAction;
class QDockWidget;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class TemplateLibrary;
class frm3DPanel;
class frmColorBox;
class frmTools;

// The application's frame: an MDI area for image documents and the 3D view panel, the
// toolbar strip along the top, the face editor panel along the right edge and a status
// bar. Its constructor is the start-up ("load") sequence and closeEvent the shutdown
// ("unload") sequence. The render device comes from deviceFactory (OpenGL through Qt
// unless a test gives another).
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(AppContext context, DeviceFactory deviceFactory = {}, QWidget *parent = nullptr);
    ~frmMain() override;

    // True from the end of start-up until shutdown begins.
    bool AppRunning() const { return m_appRunning; }

    CoverScene &scene() { return *m_scene; }
    frm3DPanel &panel() { return *m_panel; }
    FacePanel &facePanel() { return *m_facePanel; }
    FaceCommands &faceCommands() { return *m_faceCommands; }
    FaceSlots &faceSlots() { return *m_slots; }
    FacePictureNames pictureNames() const { return m_slots->pictureNames(); }
    FaceHistory &history() { return *m_history; }

    // RefreshTextures: face index's texture from its work texture (or none). Runs for
    // every change of a face slot.
    void RefreshTextures(int index);
    // TemplateBackup: a new face history entry from the present faces.
    void TemplateBackup();

    // LoadTemplateIndex: opens the library in the template folder the settings name now
    // and reads its index (cheap: picture bytes are skipped, not read).
    void LoadTemplateIndex();
    TemplateLibrary &templates() { return *m_templates; }
    // The templates dialog, opened window-modal in "SAVE" or "SELECT" mode.
    void showTemplates(const QString &tag);
    // The preferences dialog, opened window-modal.
    void showPreferences();
    // The "&Help" menu, for menu bars that repeat it.
    HelpMenu &helpMenu() { return *m_helpMenu; }
    // The image documents and their commands.
    DocumentWorkspace &documents() { return *m_documents; }

    // The frame around the documents. The document workspace connects the document
    // commands through commands() (an item without a handler stays disabled), calls
    // documentMenus().attachToDocumentWindow for each image window, follows menuSwap()
    // for the active one and tells toolbars().setDocumentCount how many are open.
    QMdiArea &mdiArea() { return *m_mdi; }
    CommandRegistry &commands() { return *m_commands; }
    MainMenus &mainMenus() { return *m_mainMenus; }
    DocumentMenus &documentMenus() { return *m_documentMenus; }
    MenuBarSwap &menuSwap() { return *m_menuSwap; }
    MainToolbars &toolbars() { return *m_toolbars; }
    ToolSelection &tools() { return *m_tools; }
    StatusPanels &statusPanels() { return *m_statusPanels; }
    FaceDragScroll &faceDragScroll() { return *m_faceDragScroll; }
    PaletteVisibility &paletteVisibility() { return *m_paletteVisibility; }
    // The palettes' values, shared by every image window: the tool settings record and
    // the colour box's three colours. The palette windows show and change them; the
    // tools read them when they act.
    ToolSettings &toolSettings() { return m_toolSettings; }
    ColourBox &colourBox() { return m_colourBox; }
    frmTools &toolSettingsPalette() { return *m_toolSettingsPalette; }
    frmColorBox &colorBoxPalette() { return *m_colorBoxPalette; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void connectCommands();
    void connectDocuments();
    void connectEditCommands();
    void buildPalettes();
    // "Filter Browser..." and "Resize Image" on the active document.
    void connectImageDialogs();
    void connectTools();
    void connectTextDialog();
    // "Book from print cover..." in the File menus and the face menu.
    void connectPrintWrap();
    void addStandardShortcuts();
    void installWindowIcon();
    void buildToolbarStrip();
    void buildFacePanel();
    void build3DPanel();
    void restorePlacement();
    void restore3DViewPlacement();
    void applyViewChecks();
    void deleteStaleWorkTextures();
    void savePlacementAndChecks();
    void toggle3DView();
    void showView3DCaption();
    void stepHistory(bool back);
    void showHistoryState();
    bool renderFrame();
    void assignTemplateFaces(const AssignedFaces &assigned);

    AppContext m_context;
    ToolSettings m_toolSettings;
    ColourBox m_colourBox;
    std::unique_ptr<CoverScene> m_scene;
    std::unique_ptr<FaceSlots> m_slots;
    std::unique_ptr<FaceHistory> m_history;
    std::unique_ptr<TemplateLibrary> m_templates;
    bool m_appRunning = false;
    bool m_unloaded = false;

    QMdiArea *m_mdi = nullptr;
    DocumentWorkspace *m_documents = nullptr;
    QToolBar *m_toolbarStrip = nullptr;
    QDockWidget *m_faceDock = nullptr;
    FacePanel *m_facePanel = nullptr;
    frm3DPanel *m_panel = nullptr;
    QMdiSubWindow *m_panelWindow = nullptr;
    bool m_panelWindowPlaced = false;
    std::unique_ptr<ModelSelection> m_modelSelection;
    FaceCommands *m_faceCommands = nullptr;
    HelpMenu *m_helpMenu = nullptr;
    CommandRegistry *m_commands = nullptr;
    MainMenus *m_mainMenus = nullptr;
    DocumentMenus *m_documentMenus = nullptr;
    MenuBarSwap *m_menuSwap = nullptr;
    ToolSelection *m_tools = nullptr;
    MainToolbars *m_toolbars = nullptr;
    StatusPanels *m_statusPanels = nullptr;
    FaceDragScroll *m_faceDragScroll = nullptr;
    PaletteVisibility *m_paletteVisibility = nullptr;
    QAction *m_viewToolbar = nullptr;
    QAction *m_viewColorBox = nullptr;
    QAction *m_viewToolSettings = nullptr;
    QAction *m_viewFaceEditor = nullptr;
    frmTools *m_toolSettingsPalette = nullptr;
    frmColorBox *m_colorBoxPalette = nullptr;
    // Face history steps by keyboard, while the face panel or the 3D view has the focus.
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    std::unique_ptr<FramePacer> m_pacer;
};
