#pragma once
#include <QImage>
#include <QPoint>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>

class FacePictureBox;
class FaceSlots;
class QLabel;
class QMimeData;
class QScrollBar;

// The face list: a sideways-scrolling strip of 100 x 100 thumbnail tiles, one per face
// of the current cover model, each with a caption and the face's recommended size
// ("W: 350", "H: 400") under it, and a dark blue frame around the selected face.
// It keeps each face's caption, thumbnail box and recommended size. The pictures it
// shows belong to the face slots once showSlots() binds it to them: each thumbnail then
// follows its slot, and a drop asks for the copy (FaceCopyRequested) instead of making
// it. Unbound, the control keeps the pictures it is given itself.
//
// Faces are numbered from 1 and never renumbered: removing a face other than the last
// leaves a gap, and count() is the highest number present. Every operation with an
// index does nothing (or answers 0 or an empty picture) for an index outside
// 1..count() or a gap. All positions and sizes are pixels.
//
// Child object names, for tests and style sheets: "Pic_Back" (background), "Pic_Strip"
// (the strip that scrolls), "HScroll" (the scroll bar), "Shp_Select" (the highlight
// frame), and per face n "Pic_Face_n" (tile), "Img_Face_n" (picture box),
// "Lbl_Caption_n", "Lbl_Width_n" and "Lbl_Height_n".
//
// The signals carry the arguments the program's events carry, by value.
//
// Keyboard: the control takes focus (a click on a face gives it), and the selected face
// is then the one the keys work on: Left/Up and Right/Down select the previous and next
// face as a click would (FaceSelect first), Home and End the first and last; Enter asks
// to edit it (FaceDblClick), Delete to clear it (FaceClearRequested), and the menu key
// asks for the face menu (FaceMenuRequested). The wheel scrolls the strip.
class FaceManager : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ClassId", "Orvane.FaceManager")

public:
    // Layout of the strip.
    static constexpr int StripOffset = 3;          // strip position in the background
    static constexpr int TileSize = 100;           // tiles are square
    static constexpr int TileTop = 9;
    static constexpr int TileFirstLeft = 12;
    static constexpr int TilePitch = 100 + 15;     // left of tile n = pitch * (n - 1) + 12
    static constexpr int StripWidthPerFace = 120;  // strip width = 120 * count()
    static constexpr int PictureInset = 3;
    static constexpr int CaptionTop = 117, WidthLabelTop = 132, HeightLabelTop = 147, LabelHeight = 16;
    static constexpr int FrameSize = 106, FrameTop = 6, FrameBorder = 5;

    // MIME type of a dragged face: "<control id> <face number>" in UTF-8, where the
    // control id is unique to one control of one running program.
    static const char *const FaceMimeType;

    explicit FaceManager(QWidget *parent = nullptr);
    ~FaceManager() override;

    // Adds face count() + 1 with that caption and picture (a null QImage for none). Its
    // picture box is ImgWidth x ImgHeight at (3, 3) in the tile, its size labels read
    // "W: 0" and "H: 0". Face 1 becomes the selected face, without FaceSelect.
    void AddItem(const QString &Caption, const QImage &image, std::int32_t ImgWidth, std::int32_t ImgHeight);
    // Removes the face and its picture. When no face is left the selection is 0; when
    // the selected face is now above count() the last face is selected as if clicked
    // (so FaceSelect is raised). An index of 0 or less removes nothing but still runs
    // those selection checks.
    void RemoveItem(int index);
    // The selected face, 0 when there is none.
    int GetSelFace() const { return m_selected; }
    // The highest face number present, 0 when empty.
    int count() const;

    void SetFaceCaption(int index, const QString &text);
    QString faceCaption(int index) const;
    // Shows slots' pictures from now on (null: the control keeps its own again). The
    // The slots must outlive the binding.
    void showSlots(const FaceSlots *faceSlots);

    // The picture the face shows; a null QImage empties it. Two faces may show the same
    // picture. When bound, the next change of the slot replaces it.
    void SetFaceImage(int index, const QImage &picture);
    // The picture the face shows; a null QImage when the face has none.
    QImage GetFaceImage(int index) const;
    // Thumbnail box width (height), centred in the tile: left = 100 / 2 - width / 2.
    void SetFaceImgWidth(int index, std::int32_t width);
    void SetFaceImgHeight(int index, std::int32_t height);
    // The recommended size shown as "W: " / "H: " followed by the number.
    void SetFaceCaptionWidth(int index, std::int32_t number);
    void SetFaceCaptionHeight(int index, std::int32_t number);
    // The number in the width (height) label, 0 when there is none.
    std::int32_t GetFaceCaptionWidth(int index) const;
    std::int32_t GetFaceCaptionHeight(int index) const;

    // The pointer shape shown over the control (numbers in MousePointer.h; default 0).
    std::int16_t MousePointer() const { return m_mousePointer; }
    // Also marks the control's properties as changed, so that they are stored again.
    void setMousePointer(std::int16_t pointer);
    bool propertiesChanged() const { return m_propertiesChanged; }
    // Stores and restores the persisted properties ("MousePointer", default 0).
    // Writing clears the changed mark.
    void WriteProperties(QVariantMap &bag);
    void ReadProperties(const QVariantMap &bag);

    QSize sizeHint() const override;

signals:
    // Face Index got a copy of another face's picture by drag and drop at (X, Y) in
    // the tile or picture box it was dropped on; raised after the copy (unbound only).
    void FaceDragDrop(int Index, float X, float Y);
    // Bound to face slots: face Source was dropped on face Index; the slots' owner makes
    // the copy, and the thumbnail follows the slot.
    void FaceCopyRequested(int Index, int Source);
    // The user selects face Index while face OldFaceIndex is selected; raised before the
    // selection changes, so GetSelFace() still answers OldFaceIndex inside a handler.
    void FaceSelect(int Index, int OldFaceIndex);
    // A button went up over a face's tile or picture, after the face was selected.
    // Button: 1 left, 2 right, 4 middle. Shift: 1 Shift, 2 Ctrl, 4 Alt. X, Y: pixels in
    // the tile or picture box under the mouse.
    void FaceMouseUp(int Index, int Button, int Shift, float X, float Y);
    // A face's tile or picture was double-clicked, or Enter was pressed on the selected
    // face.
    void FaceDblClick(int Index);
    // Files were dropped from another program (a file manager) on face Index; Path is the
    // first local file among them. The control does not read it.
    void FaceFileDropped(int Index, const QString &Path);
    // Delete was pressed on the selected face Index.
    void FaceClearRequested(int Index);
    // The menu key was pressed on the selected face Index; At is the global position
    // the face menu should open at (the face's tile).
    void FaceMenuRequested(int Index, QPoint At);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // What a drag of face `index` offers, as startFaceDrag receives it.
    std::unique_ptr<QMimeData> faceDragData(int index) const;
    // Runs the drag of face `index` until it is dropped or cancelled (the platform's
    // drag loop). A test double can override it to look at the offer instead.
    virtual void startFaceDrag(int index, std::unique_ptr<QMimeData> data);

private:
    struct Face;

    Face *face(int index);
    bool destroyFace(int index);
    const Face *face(int index) const;
    int faceOf(QObject *object) const;
    void selectFace(int index);
    void placeFrame(int index);
    void updateStripWidth();
    void updateScrollBar();
    void layoutParts();
    int droppedFace(const QMimeData *data) const;
    static QString droppedFile(const QMimeData *data);
    // The face after (step 1) or before (step -1) face `from`, skipping gaps; 0 if none.
    int neighbourFace(int from, int step) const;
    // Scrolls the strip just far enough to show the whole tile of face `index`.
    void scrollToFace(int index);
    bool handleFaceEvent(int index, QEvent *event);

    // The fixed parts belong to the control as Qt children; the faces' parts are
    // owned by m_faces, which goes before the children do.
    QWidget *m_background = nullptr;
    QWidget *m_strip = nullptr;       // child of m_background
    QWidget *m_frame = nullptr;       // child of m_strip
    QScrollBar *m_scroll = nullptr;   // child of m_background
    std::map<int, std::unique_ptr<Face>> m_faces;
    const FaceSlots *m_slots = nullptr;
    QMetaObject::Connection m_slotsChanged;
    QMetaObject::Connection m_slotsGone;
    int m_selected = 0;
    std::int16_t m_mousePointer = 0;
    bool m_propertiesChanged = false;
    QString m_id;                     // tells our own drags from anybody else's
    QPoint m_pressPos;                // where the left button went down on a face
    int m_pressFace = 0;              // the face it went down on, 0 when none
    int m_wheelRest = 0;              // wheel turn not yet worth a pixel of scrolling
};
