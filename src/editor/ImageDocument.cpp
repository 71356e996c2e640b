#include "editor/ImageDocument.h"

#include "base/Logging.h"
#include "base/Prompts.h"
#include "editor/MergeLayers.h"

#include <QPainter>

#include <cstring>

namespace {

QImage opaqueRgb32(const QImage &picture)
{
    return picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
}

// Copies rect of source into target at the same place; both RGB32 of one size.
void copyRect(const QImage &source, QImage &target, const QRect &rect)
{
    const size_t bytes = size_t(rect.width()) * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::memcpy(target.scanLine(y) + size_t(rect.left()) * 4, source.constScanLine(y) + size_t(rect.left()) * 4, bytes);
}

// Puts picture into target with its top-left at origin, clipped to target.
void pasteAt(const QImage &picture, QImage &target, QPoint origin)
{
    const QRect area = QRect(origin, picture.size()) & target.rect();
    const size_t bytes = size_t(area.width()) * 4;
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(target.scanLine(y) + size_t(area.left()) * 4,
                    picture.constScanLine(y - origin.y()) + size_t(area.left() - origin.x()) * 4, bytes);
}

} // namespace

ImageDocument::ImageDocument(QString historyFolder, Prompts &prompts, QObject *parent)
    : QObject(parent), m_folder(std::move(historyFolder)), m_prompts(prompts)
{
}

ImageDocument::~ImageDocument() = default;

void ImageDocument::start(const QImage &picture, const QColor &colour)
{
    m_steps.clear();
    m_index = 0;
    m_savedId = 0;
    m_layersChangedSinceSave = false;
    m_pending = {};
    m_backgroundColour = colour;
    const QSize oldSize = m_background.size();
    m_background = opaqueRgb32(picture);
    m_recorded = m_background;
    markDisplay(m_background.rect());
    if (oldSize != m_background.size())
        emit sizeChanged(m_background.size());
    Backup();
}

void ImageDocument::newPicture(QSize size, const QColor &colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour.rgb());
    m_file.clear();
    start(picture, colour);
    m_faceChanged = false;
    emit stateChanged();
}

void ImageDocument::newPicture(const QImage &picture)
{
    m_file.clear();
    start(picture, Qt::white);
    m_faceChanged = false;
    emit stateChanged();
}

bool ImageDocument::openPicture(const QString &path, QString *reason)
{
    const QImage picture = LoadPictureFile(path, reason);
    if (picture.isNull())
        return false;
    m_file = path;
    start(picture, Qt::white);
    m_savedId = currentId();
    m_faceChanged = false;
    emit stateChanged();
    return true;
}

void ImageDocument::markDisplay(const QRegion &region)
{
    const QRegion inside = region & m_background.rect();
    if (inside.isEmpty())
        return;
    m_displayDirty |= inside;
    for (const QRect &rect : inside)
        emit changed(rect);
}

void ImageDocument::backgroundChanged(const QRect &rect)
{
    if (m_background.size() != m_recorded.size()) {
        // Painted through editBackground() into another size: count it as a new picture.
        setBackground(m_background);
        return;
    }
    const QRect inside = rect & m_background.rect();
    if (inside.isEmpty())
        return;
    const bool wasSaved = AlreadySaved();
    m_pending |= inside;
    m_faceChanged = true;
    markDisplay(inside);
    if (wasSaved)
        emit stateChanged();
}

void ImageDocument::setBackground(const QImage &picture)
{
    const bool wasSaved = AlreadySaved();
    const QSize oldSize = m_background.size();
    m_background = opaqueRgb32(picture);
    m_pending = m_background.rect();
    m_faceChanged = true;
    markDisplay(m_background.rect());
    if (oldSize != m_background.size())
        emit sizeChanged(m_background.size());
    if (wasSaved)
        emit stateChanged();
}

void ImageDocument::layersChanged(const QRect &rect)
{
    const bool wasSaved = AlreadySaved();
    m_layersChangedSinceSave = true;
    m_faceChanged = true;
    markDisplay(rect);
    if (wasSaved)
        emit stateChanged();
}

void ImageDocument::overlayChanged(const QRegion &region)
{
    markDisplay(region);
}

void ImageDocument::setOverlay(const DocumentOverlay *overlay)
{
    m_overlay = overlay;
    markDisplay(m_background.rect());
}

QRect ImageDocument::layerArea(const Layer &layer)
{
    float width = 0;
    float height = 0;
    layer.getDimensions(width, height);
    const QRectF local(0, 0, qreal(width), qreal(height));
    // Handles reach 2 pixels beyond the corners, the frame's pen half a pixel, and
    // antialiasing one more.
    return layer.placement().mapRect(local).toAlignedRect().adjusted(-4, -4, 4, 4);
}

void ImageDocument::compose(QImage &target, const QRegion &region) const
{
    for (const QRect &rect : region)
        copyRect(m_background, target, rect);
    if (!m_overlay && m_layers.isEmpty())
        return;
    // One painter clipped to the whole region: each layer sets up its clip outline and
    // strokes its frame once, and only the region's pixels are blended.
    QPainter painter(&target);
    if (region.rectCount() == 1)
        painter.setClipRect(region.boundingRect());
    else
        painter.setClipRegion(region);
    if (m_overlay) {
        painter.save();
        m_overlay->paintOverlay(painter);
        painter.restore();
    }
    for (const auto &layer : m_layers.layers()) {
        // A layer away from the part recomposed is skipped: setting up its clip outline
        // and stroking its frame would cost as much as drawing it.
        if (region.intersects(layerArea(*layer)))
            layer->Render(painter);
    }
}

const QImage &ImageDocument::display()
{
    if (m_display.size() != m_background.size()) {
        m_display = QImage(m_background.size(), QImage::Format_RGB32);
        m_displayDirty = m_background.rect();
    }
    const QRegion dirty = m_displayDirty & m_background.rect();
    m_displayDirty = {};
    if (!dirty.isEmpty())
        compose(m_display, dirty);
    return m_display;
}

QImage ImageDocument::composeAll() const
{
    QImage target(m_background.size(), QImage::Format_RGB32);
    if (!target.isNull())
        compose(target, target.rect());
    return target;
}

QImage ImageDocument::MergeAllLayers() const
{
    return ::MergeAllLayers(m_background, m_layers, LayerPainting::Content);
}

QRect ImageDocument::pendingChange() const
{
    return m_pending;
}

std::uint64_t ImageDocument::currentId() const
{
    return m_index > 0 ? m_steps.at(size_t(m_index - 1)).id : 0;
}

bool ImageDocument::AlreadySaved() const
{
    return m_savedId != 0 && m_savedId == currentId() && m_pending.isEmpty() && !m_layersChangedSinceSave;
}

bool ImageDocument::Backup()
{
    if (m_background.isNull())
        return false;
    Step step;
    step.resized = m_recorded.size() != m_background.size();
    step.rect = step.resized ? m_background.rect() : (m_pending & m_background.rect());
    if (m_index > 0 && (step.resized || !step.rect.isEmpty())) {
        // The first step needs no file: nothing is undone to it, and its own picture is
        // written by the first undo that leaves it.
        QString reason;
        step.before = writeSnapshot(m_folder, m_recorded, step.resized ? QRect() : step.rect, reason);
        if (step.before.path().isEmpty()) {
            qCWarning(lcEditor) << "undo snapshot not written:" << reason;
            m_prompts.error(kUndoFilesFailureText, reason);
            return false;
        }
    }
    step.id = ++m_lastId;
    m_steps.resize(size_t(m_index)); // the redo steps go, and their files with them
    m_steps.push_back(std::move(step));
    ++m_index;
    const Step &made = m_steps.back();
    if (made.resized)
        m_recorded = m_background; // shared until either is written to
    else if (!made.rect.isEmpty())
        copyRect(m_background, m_recorded, made.rect);
    m_pending = {};
    emit stateChanged();
    return true;
}

void ImageDocument::dropPending()
{
    if (m_recorded.size() != m_background.size()) {
        m_background = m_recorded;
        markDisplay(m_background.rect());
        emit sizeChanged(m_background.size());
    } else if (!m_pending.isEmpty()) {
        copyRect(m_recorded, m_background, m_pending);
        markDisplay(m_pending);
    }
    m_pending = {};
}

bool ImageDocument::keepAfter(Step &step)
{
    if (!step.after.path().isEmpty() || step.before.path().isEmpty())
        return true;
    QString reason;
    step.after = writeSnapshot(m_folder, m_recorded, step.resized ? QRect() : step.rect, reason);
    if (!step.after.path().isEmpty())
        return true;
    qCWarning(lcEditor) << "redo snapshot not written:" << reason;
    m_prompts.error(kUndoFilesFailureText, reason);
    return false;
}

void ImageDocument::applySnapshot(const Step &step, const QImage &picture)
{
    // A missing or damaged file leaves the picture as it is.
    if (picture.isNull())
        return;
    const QImage pixels = opaqueRgb32(picture);
    if (step.resized || (step.rect == m_background.rect() && pixels.size() == m_background.size())) {
        // The whole picture: both share it until the next edit copies it (QImage copies
        // on write), so stepping through whole-picture steps copies nothing.
        const QSize oldSize = m_background.size();
        m_background = pixels;
        m_recorded = pixels;
        markDisplay(m_background.rect());
        if (oldSize != m_background.size())
            emit sizeChanged(m_background.size());
        return;
    }
    pasteAt(pixels, m_background, step.rect.topLeft());
    pasteAt(pixels, m_recorded, step.rect.topLeft());
    markDisplay(QRect(step.rect.topLeft(), pixels.size()));
}

bool ImageDocument::Undo()
{
    if (!canUndo())
        return false;
    Step &step = m_steps.at(size_t(m_index - 1));
    if (!keepAfter(step))
        return false;
    dropPending();
    applySnapshot(step, readSnapshot(step.before.path()));
    --m_index;
    m_faceChanged = true;
    emit stateChanged();
    return true;
}

bool ImageDocument::Redo()
{
    if (!canRedo())
        return false;
    const Step &step = m_steps.at(size_t(m_index));
    dropPending();
    applySnapshot(step, readSnapshot(step.after.path()));
    ++m_index;
    m_faceChanged = true;
    emit stateChanged();
    return true;
}

SaveResult ImageDocument::writeTo(const QString &path, int jpegQuality)
{
    if (!m_pending.isEmpty() && !Backup())
        return {false, QStringLiteral("the picture could not be recorded in the undo history")};
    const SaveResult saved = SavePictureByExtension(MergeAllLayers(), path, jpegQuality);
    if (!saved)
        return saved;
    m_file = path;
    m_savedId = currentId();
    m_layersChangedSinceSave = false;
    emit stateChanged();
    return saved;
}
