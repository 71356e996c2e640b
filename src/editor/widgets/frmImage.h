#pragma once
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

class CanvasInput;
class ColourBox;
class DocumentSaver;
class ImageDocument;
class Prompts;
class QScrollBar;
class QWheelEvent;
class RulerStrip;
class SettingsStore;
class ImageCanvas;
class ImageToolUi;
struct ToolSettings;

// An image document window: the document shown at a zoom factor with scroll bars and
// optional rulers, inside the main window's MDI area. It hands the canvas's mouse to its
// CanvasInput (layers first, then the current drawing tool), asks before closing unsaved
// work, and runs the document's save and history commands.
//
// Children: TopRuler and LeftRuler; PicFrame (the area beside the rulers) holding PicBG
// with the canvas Image1, the scroll bars HS and VS and the corner box piccorner.
class frmImage : public QWidget {
    Q_OBJECT
public:
    struct Services {
        Prompts &prompts;
        SettingsStore &settings;
        QString workFolder; // history snapshots and the properties' measuring file
        // The palettes' values the tools read, shared by every window; a window given
        // none keeps its own (tests of the window alone).
        ToolSettings *toolSettings = nullptr;
        ColourBox *colourBox = nullptr;
        // `CurrentTool` (12..24); the pointer when not given.
        std::function<int()> currentTool = {};
    };

    static constexpr double kMinFactor = 0.125;
    static constexpr double kMaxFactor = 32.0;
    static inline const QString kZoomLimitText = QStringLiteral("Impossible to zoom another level. Use a smaller image.");
    static inline const QString kSaveChangesText = QStringLiteral("Do you want to save your changes?.");

    explicit frmImage(Services services, QWidget *parent = nullptr);
    ~frmImage() override;

    ImageDocument &document() { return *m_document; }
    const ImageDocument &document() const { return *m_document; }

    // A new picture of size filled with colour, or a picture file (false with the
    // reader's reason, the window then unchanged). Each records the first history step.
    void newPicture(QSize size, const QColor &colour);
    void newPicture(const QImage &picture);
    bool openPicture(const QString &path, QString *reason = nullptr);

    // --- View ---
    double Factor() const { return m_factor; }
    QString ZoomText() const;
    static QString zoomTextOf(double factor);
    // Doubles (in) or halves the factor within 0.125..32, keeping the point (x, y) of the
    // zoomed picture, scroll offset included, at its relative place. A factor whose
    // picture the scroll bars cannot span is refused with a message.
    void ZoomImage(bool in, int x, int y);
    // "Z&oom 1:1".
    void zoomOneToOne();
    bool rulersShown() const { return m_rulers; }
    // "Rulers": shows or hides both rulers, the window growing or shrinking by them
    // unless maximised; the choice is stored for new windows.
    void setRulersShown(bool on);
    // Sizes the window so that its content area shows the image, up to 500 x 500
    // pixels, beside the rulers when shown. The content area, not the frame: the MDI
    // window's title bar comes on top.
    void FitImageWindow();
    // The content size FitImageWindow asks for.
    QSize fittedContentSize() const;

    QWidget &canvas();
    QScrollBar &horizontalBar() { return *m_hs; }
    QScrollBar &verticalBar() { return *m_vs; }
    // The mouse on the canvas and the tools' state for this window (`CurPoly` and so on).
    CanvasInput &canvasInput() { return *m_input; }

public slots:
    // "&Save", "Save &As...": true when the document was written.
    bool Save();
    bool SaveAs();
    void Undo();
    void Redo();
    // "Image Properties", window-modal.
    void showProperties();

signals:
    void zoomTextChanged(const QString &text);
    // A right release asked for the document's context menu, at this screen position.
    void contextMenuRequested(const QPoint &globalPos);
    // A mouse release: the Edit and context menu states should follow the selection.
    void updateEditMenusRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class ImageCanvas;
    friend class ImageToolUi;
    void layOut();
    void placeRulers();
    void showCaption();
    void onDocumentResized();
    QRect toCanvas(const QRect &imageRect) const;

    // The wheel scrolls (Shift: sideways); with Ctrl it zooms about the mouse.
    void canvasWheel(const QWheelEvent &event);

    Services m_services;
    std::unique_ptr<ToolSettings> m_ownToolSettings;
    std::unique_ptr<ColourBox> m_ownColourBox;
    std::unique_ptr<ImageDocument> m_document;
    std::unique_ptr<DocumentSaver> m_saver;
    double m_factor = 1.0;
    bool m_rulers = false;
    bool m_scrollOverflow = false;

    RulerStrip *m_topRuler = nullptr;
    RulerStrip *m_leftRuler = nullptr;
    QWidget *m_frame = nullptr;
    QWidget *m_background = nullptr;
    ImageCanvas *m_canvas = nullptr;
    QScrollBar *m_hs = nullptr;
    QScrollBar *m_vs = nullptr;
    QWidget *m_corner = nullptr;

    // After the document: the input's overlay leaves the document before it goes.
    std::unique_ptr<ImageToolUi> m_toolUi;
    std::unique_ptr<CanvasInput> m_input;
};
