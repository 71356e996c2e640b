#pragma once
#include "base/SnapshotFiles.h"
#include "editor/LayersSystem.h"
#include "imaging/ImageFiles.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <vector>

class Prompts;
class QPainter;

// What the current drawing tool shows between the background and the layers (the
// selection outline, rubber bands). The document does not own it.
class DocumentOverlay {
public:
    virtual ~DocumentOverlay() = default;
    // Paints in image pixels. The painter may be clipped to the part being recomposed.
    virtual void paintOverlay(QPainter &painter) const = 0;
};

// One open image: the background bitmap (PicMerge) with its colour, the layer stack
// above it, the file it belongs to, its undo history and the picture shown for it.
// Model only: the image window shows display(), routes the mouse and asks the
// questions; ImageDocumentSaving.h holds the save commands and the properties.
//
// Changes. Whoever changes the document says where, so that only that part is
// recomposed and, for the background, recorded:
//  - background pixels: edit PicMerge through editBackground(), then
//    backgroundChanged(rect); a new size or a whole new picture: setBackground();
//  - layers (moved, resized, added, removed, reordered): layersChanged(rect) with the
//    area the layers covered before and after (layerArea() gives one layer's);
//  - the tool's overlay: overlayChanged(rect).
// Each emits changed(rect); the window repaints that part from display().
//
// History. Backup() records a step after each completed background edit, and once when
// the document is created or opened. A step keeps only the rectangle the background
// changed in since the last Backup (the whole picture when the size changed) in a "BI"
// snapshot file in the history folder. Undo and redo restore the background to the
// exact bytes of the neighbouring step; background edits not yet recorded are dropped by
// them. Layers are not in the history. Every snapshot file goes when its step is
// dropped and when the document is destroyed.
//
// Saved-ness. The document counts as saved only at the history step that was written
// to its file, with no background edit pending and no layer changed since that save.
class ImageDocument : public QObject {
    Q_OBJECT
public:
    // Snapshot files go into historyFolder (the instance's work folder); failures to write
    // them are shown through prompts.
    ImageDocument(QString historyFolder, Prompts &prompts, QObject *parent = nullptr);
    ~ImageDocument() override;

    // A new image of the given size filled with colour; no file, not saved; first step.
    void newPicture(QSize size, const QColor &colour);
    // A new image showing picture (a face's, to edit it) over white; no file, not saved,
    // not changed for its face; first step.
    void newPicture(const QImage &picture);
    // Reads a picture file as the background (colour white): AFCurfile = path, saved;
    // first step. False, with the reader's reason, when the file is not a readable
    // picture; the document is then left as it was.
    bool openPicture(const QString &path, QString *reason = nullptr);

    // PicMerge: Format_RGB32, always opaque.
    const QImage &PicMerge() const { return m_background; }
    QSize size() const { return m_background.size(); }
    // The New Image colour; white for an opened file. Erasing and new areas use it.
    const QColor &backgroundColour() const { return m_backgroundColour; }

    LayersSystem &layers() { return m_layers; }
    const LayersSystem &layers() const { return m_layers; }

    // --- Changes ---
    // PicMerge for painting in place; its size must stay (use setBackground to change it).
    QImage &editBackground() { return m_background; }
    void backgroundChanged(const QRect &rect);
    // A whole new background (resize, rotate, filters, face loading), converted to opaque
    // RGB32. Emits sizeChanged when the size differs.
    void setBackground(const QImage &picture);
    void layersChanged(const QRect &rect);
    // A region, so that a thin band across the picture (a diagonal line, an outline)
    // recomposes only the pixels along it, not its whole box.
    void overlayChanged(const QRegion &region);
    // The current tool's overlay, or null. Not owned; clear it before it goes.
    void setOverlay(const DocumentOverlay *overlay);

    // Where a layer shows on screen, frame and handles included, in image pixels.
    static QRect layerArea(const Layer &layer);

    // --- Picture ---
    // The composed picture (background, overlay, layers as on screen), Format_RGB32 at
    // image size. Only the parts changed since the last call are recomposed.
    const QImage &display();
    // The same composed from scratch into a new picture; display() always equals it.
    QImage composeAll() const;
    // The flattened picture (background and layers' content, no frames, handles or
    // overlay), Format_ARGB32 opaque; display() is left alone.
    QImage MergeAllLayers() const;

    // --- History ---
    // Records a step. False, after showing the undo files failure, when its snapshot
    // could not be written: the earlier steps stay and the change stays pending, so the
    // next Backup takes it in.
    bool Backup();
    // "&Undo" / "R&edo": false when there is no step to go to (nothing changes then) or
    // the step could not be kept (shown). Both set FaceChanged.
    bool Undo();
    bool Redo();
    bool canUndo() const { return m_index >= 2; }
    bool canRedo() const { return m_index < int(m_steps.size()); }
    // The current step 1..historyCount(), 0 before the first Backup.
    int historyIndex() const { return m_index; }
    int historyCount() const { return int(m_steps.size()); }
    // The union of background changes since the last Backup (the whole picture after a
    // size change); empty when nothing is pending.
    QRect pendingChange() const;

    // --- File state ---
    // Full path of the file the document was opened from or last saved to; empty for a
    // new image.
    const QString &AFCurfile() const { return m_file; }
    bool AlreadySaved() const;
    // Writes the flattened document to path by its extension (the file-type table; JPEG
    // with jpegQuality). On success the document belongs to path and counts as saved;
    // a pending background edit is recorded first, so that the saved state is a step.
    // On failure nothing about the document changes.
    SaveResult writeTo(const QString &path, int jpegQuality);

    // Set by every change and by undo and redo; the face commands read and clear it.
    bool FaceChanged() const { return m_faceChanged; }
    void setFaceChanged(bool changed) { m_faceChanged = changed; }
    // Ties the document to a face ("<model>-<slot>"); empty for none.
    const QString &Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

signals:
    // This part of display() is out of date.
    void changed(const QRect &rect);
    // The background took another size (setBackground, undo, redo, open).
    void sizeChanged(const QSize &size);
    // AFCurfile, AlreadySaved, canUndo or canRedo may have changed.
    void stateChanged();

private:
    struct Step {
        std::uint64_t id = 0;
        QRect rect;          // the area the step changed; the whole picture when resized
        bool resized = false;
        SnapshotFile before; // the area as the previous step left it (whole when resized)
        SnapshotFile after;  // the area as this step left it; written at the first undo
    };

    void start(const QImage &picture, const QColor &colour);
    void compose(QImage &target, const QRegion &region) const;
    void markDisplay(const QRegion &region);
    void dropPending();
    bool keepAfter(Step &step);
    void applySnapshot(const Step &step, const QImage &picture);
    std::uint64_t currentId() const;

    QString m_folder;
    Prompts &m_prompts;

    QImage m_background;
    QColor m_backgroundColour = Qt::white;
    LayersSystem m_layers;
    const DocumentOverlay *m_overlay = nullptr;

    QImage m_display;
    QRegion m_displayDirty;

    // The background as the current step has it: the source of "before" pictures and of
    // the pixels undo and redo restore under pending edits.
    QImage m_recorded;
    QRect m_pending;
    std::vector<Step> m_steps;
    int m_index = 0;
    std::uint64_t m_lastId = 0;
    std::uint64_t m_savedId = 0;
    bool m_layersChangedSinceSave = false;

    QString m_file;
    QString m_tag;
    bool m_faceChanged = false;
};
