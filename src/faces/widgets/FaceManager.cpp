/*
 * Shows a horizontal strip of face tiles, each a white tile with a picture box and three labels
 * under it (caption, width and height), scrolled by a horizontal bar. Faces live in a map keyed by
 * face number; AddItem appends after the highest number, so a removed middle face leaves a gap
 * that counting, strip width and key moves allow for. Mouse, drag and drop events on each tile and
 * picture box reach handleFaceEvent through an event filter, which turns them into signals. Drags
 * carry this control's random id, so only faces dragged from the same control are copied. Pictures
 * can come from an optional FaceSlots source, which keeps them up to date.
 */
#include "faces/widgets/FaceManager.h"

#include "faces/FaceSlots.h"
#include "faces/widgets/FacePictureBox.h"
#include "faces/widgets/MousePointer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QScrollBar>
#include <QUrl>
#include <QUuid>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

// The drag payload in this format is "<id> <face number>" in UTF-8, built by faceDragData and read
// by droppedFace.
const char *const FaceManager::FaceMimeType = "application/x-vantrel-face";

namespace {

// This property is set on each tile and picture box, so faceOf can map a filtered object back to
// its face number; any other object gives 0.
const char kFaceProperty[] = "faceNumber";

// Positions computed with halves are rounded to nearest, halves to even (12.5 becomes
// 12, 87.5 becomes 88), like the program's other rounding of sizes and settings.
int roundHalfEven(double v)
{
    // nearbyint follows the current floating-point rounding mode, which is to-nearest-even unless
    // something changes it.
    return static_cast<int>(std::nearbyint(v));
}

int tileLeft(int index)
{
    // Tiles sit TilePitch apart: face 1 starts at TileFirstLeft, and face 3 starts at 2 *
    // TilePitch + TileFirstLeft.
    return FaceManager::TilePitch * (index - 1) + FaceManager::TileFirstLeft;
}

QFont labelFont()
{
    // Liberation Mono has Courier New's metrics, so the captions fit their 100-pixel
    // labels the same way where Courier New itself is not installed.
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

// The number at the start of a text, as the labels' readers expect: leading blanks
// skipped, anything after the number ignored, 0 when there is no number.
std::int32_t leadingNumber(const QString &text)
{
    // The pattern accepts an optional sign, digits with an optional fraction or a bare fraction,
    // and an optional exponent.
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    // Examples: " 42px" gives 42, "3.6e1x" gives 36, "2.5" gives 2 under half-to-even rounding,
    // and "abc" gives 0.
    const double value = std::nearbyint(match.captured(1).toDouble());
    // Written as a negated range test, this also turns a NaN or infinite value into 0, as well as
    // anything outside int32.
    if (!(value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int32_t>(value);
}

int buttonNumber(Qt::MouseButton button)
{
    // The values are bit flags (left 1, right 2, middle 4); any other button gives 0.
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    // The bits add up: Shift with Alt gives 5, and Ctrl alone gives 2.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
        | (modifiers & Qt::AltModifier ? 4 : 0);
}

// The selection mark: a 5-pixel dark blue outline. It lies under the tiles, so only the
// ring around the selected tile shows, and it lets the mouse through. While the face list
// has the keyboard focus a dotted line runs inside the ring, so the user sees where the
// keys go.
class SelectionFrame : public QWidget {
public:
    SelectionFrame(QWidget *parent, const QWidget &control) : QWidget(parent), m_control(control)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor blue(0, 0, 128);
        // The four bands each fill b pixels along one edge of the frame.
        const int b = FaceManager::FrameBorder;
        painter.fillRect(0, 0, width(), b, blue);
        painter.fillRect(0, height() - b, width(), b, blue);
        painter.fillRect(0, 0, b, height(), blue);
        painter.fillRect(width() - b, 0, b, height(), blue);
        if (m_control.hasFocus()) {
            painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
            // The dotted rectangle runs along the middle of the blue band, half a border in from
            // each edge.
            painter.drawRect(QRectF(b / 2.0, b / 2.0, width() - b, height() - b));
        }
    }

private:
    // This is the control whose focus decides whether the dotted line is drawn. It is the
    // FaceManager, of which the frame is a descendant.
    const QWidget &m_control;
};

} // namespace

struct FaceManager::Face {
    // The tile is also a Qt child of the strip; resetting the pointer deletes the widget, which
    // then leaves its parent.
    std::unique_ptr<QWidget> tile;
    // The picture box is owned by the tile and is deleted with it. Members are destroyed in
    // reverse order, so the labels go first and the tile goes last.
    FacePictureBox *picture = nullptr; // child of tile
    std::unique_ptr<QLabel> caption;
    std::unique_ptr<QLabel> widthLabel;
    std::unique_ptr<QLabel> heightLabel;
};

FaceManager::FaceManager(QWidget *parent)
    : QWidget(parent), m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // The layers stack as background, then strip, then frame and tiles. The scroll bar is a later
    // child of the background, so it draws over the strip.
    m_background = new QWidget(this);
    m_background->setObjectName(QStringLiteral("Pic_Back"));
    m_background->setAutoFillBackground(true);

    m_strip = new QWidget(m_background);
    m_strip->setObjectName(QStringLiteral("Pic_Strip"));
    m_strip->move(StripOffset, StripOffset);

    // The frame is created before any tile, so as the earlier sibling it stays below every tile.
    m_frame = new SelectionFrame(m_strip, *this);
    m_frame->setObjectName(QStringLiteral("Shp_Select"));
    m_frame->setGeometry(TileFirstLeft - 3, FrameTop, FrameSize, FrameSize);
    m_frame->hide();

    m_scroll = new QScrollBar(Qt::Horizontal, m_background);
    m_scroll->setObjectName(QStringLiteral("HScroll"));
    // The range stays empty until faces make the strip wider than the control.
    m_scroll->setRange(0, 0);
    // valueChanged also follows the thumb while it is dragged (tracking is on).
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) { m_strip->move(-value, m_strip->y()); });

    setFocusPolicy(Qt::StrongFocus);
    layoutParts();
}

FaceManager::~FaceManager()
{
    // Faces are destroyed through destroyFace, so their event filters are removed before their
    // widgets are deleted.
    while (!m_faces.empty())
        destroyFace(m_faces.begin()->first);
}

bool FaceManager::destroyFace(int index)
{
    const auto it = m_faces.find(index);
    if (it == m_faces.end())
        return false;
    // Widgets still send events while they are destroyed; none of those may reach the
    // face list while it is being changed.
    std::unique_ptr<Face> doomed = std::move(it->second);
    // Erasing first means face(index) already finds nothing while doomed is deleted at the end of
    // this scope, so eventFilter passes any late events on.
    m_faces.erase(it);
    doomed->tile->removeEventFilter(this);
    doomed->picture->removeEventFilter(this);
    return true;
}

int FaceManager::count() const
{
    // This is the highest face number, not the number of faces: with faces {1, 2, 4} it returns 4.
    return m_faces.empty() ? 0 : m_faces.rbegin()->first;
}

FaceManager::Face *FaceManager::face(int index)
{
    const auto it = m_faces.find(index);
    return it == m_faces.end() ? nullptr : it->second.get();
}

const FaceManager::Face *FaceManager::face(int index) const
{
    const auto it = m_faces.find(index);
    return it == m_faces.end() ? nullptr : it->second.get();
}

void FaceManager::AddItem(const QString &Caption, const QImage &image, std::int32_t ImgWidth, std::int32_t ImgHeight)
{
    // New faces always take the number after the highest one, so a gap left by RemoveItem is never
    // filled again.
    const int n = count() + 1;
    const QString number = QString::number(n);
    const QFont font = labelFont();
    auto item = std::make_unique<Face>();

    item->tile = std::make_unique<QWidget>(m_strip);
    item->tile->setObjectName(QStringLiteral("Pic_Face_") + number);
    item->tile->setGeometry(tileLeft(n), TileTop, TileSize, TileSize);
    item->tile->setAutoFillBackground(true);
    QPalette white = item->tile->palette();
    white.setColor(QPalette::Window, Qt::white);
    item->tile->setPalette(white);

    item->picture = new FacePictureBox(item->tile.get());
    item->picture->setObjectName(QStringLiteral("Img_Face_") + number);
    // Negative sizes become 0. The picture box starts at the inset; SetFaceImgWidth and
    // SetFaceImgHeight centre it later.
    item->picture->setGeometry(PictureInset, PictureInset, std::max(0, ImgWidth), std::max(0, ImgHeight));
    item->picture->setToolTip(
        QStringLiteral("Click to select. Double-Click to edit. Drag and drop over another face to copy."));
    // A null image means the face shows its FaceSlots picture when a source is set.
    item->picture->setPicture(image.isNull() && m_slots ? m_slots->picture(n) : image);

    auto makeLabel = [&](const char *name, int top, const QString &text, Qt::Alignment align) {
        auto label = std::make_unique<QLabel>(text, m_strip);
        label->setObjectName(QLatin1String(name) + number);
        label->setGeometry(tileLeft(n), top, TileSize, LabelHeight);
        label->setFont(font);
        label->setAlignment(align | Qt::AlignVCenter);
        label->show();
        return label;
    };
    item->caption = makeLabel("Lbl_Caption_", CaptionTop, Caption, Qt::AlignHCenter);
    item->widthLabel = makeLabel("Lbl_Width_", WidthLabelTop, QStringLiteral("W: 0"), Qt::AlignLeft);
    item->heightLabel = makeLabel("Lbl_Height_", HeightLabelTop, QStringLiteral("H: 0"), Qt::AlignLeft);

    // Both the tile and its picture box are filtered and tagged, so a click or drop on either part
    // reaches the same face.
    for (QWidget *part : {item->tile.get(), static_cast<QWidget *>(item->picture)}) {
        part->setProperty(kFaceProperty, n);
        part->setAcceptDrops(true);
        part->installEventFilter(this);
    }
    item->picture->show();
    item->tile->show();
    m_faces.emplace(n, std::move(item));

    updateStripWidth();
    updateScrollBar();

    // Every add selects face 1 directly, without sending FaceSelect.
    m_selected = 1;
    placeFrame(1);
    m_frame->show();
}

void FaceManager::RemoveItem(int index)
{
    // Numbers above the highest face are ignored, while 0 or negative numbers still run the checks
    // below.
    if (index > count())
        return;
    if (index > 0 && destroyFace(index)) {
        updateStripWidth();
        updateScrollBar();
    }
    if (m_faces.empty()) {
        m_frame->hide();
        m_selected = 0;
    }
    // Example: with faces 1..3 and face 3 selected, removing 3 selects 2 and sends FaceSelect(2,
    // 3).
    if (m_selected > count())
        selectFace(count());
}

void FaceManager::SetFaceCaption(int index, const QString &text)
{
    if (Face *f = face(index))
        f->caption->setText(text);
}

QString FaceManager::faceCaption(int index) const
{
    const Face *f = face(index);
    return f ? f->caption->text() : QString();
}

void FaceManager::showSlots(const FaceSlots *faceSlots)
{
    // Connections to an earlier source are dropped first, so only one source ever updates the
    // pictures.
    disconnect(m_slotsChanged);
    disconnect(m_slotsGone);
    m_slots = faceSlots;
    if (!faceSlots)
        return;
    // Clearing the pointer when the source is destroyed keeps slotChanged handlers and AddItem
    // from reading a deleted object.
    m_slotsGone = connect(faceSlots, &QObject::destroyed, this, [this] { m_slots = nullptr; });
    // A change to a slot with no face shown is ignored.
    m_slotsChanged = connect(faceSlots, &FaceSlots::slotChanged, this, [this](int index) {
        if (Face *f = face(index))
            f->picture->setPicture(m_slots->picture(index));
    });
    for (auto &[index, f] : m_faces)
        f->picture->setPicture(faceSlots->picture(index));
}

void FaceManager::SetFaceImage(int index, const QImage &picture)
{
    if (Face *f = face(index))
        f->picture->setPicture(picture);
}

QImage FaceManager::GetFaceImage(int index) const
{
    const Face *f = face(index);
    return f ? f->picture->picture() : QImage();
}

void FaceManager::SetFaceImgWidth(int index, std::int32_t width)
{
    if (Face *f = face(index)) {
        QRect box = f->picture->geometry();
        // setLeft moves only the left edge, and setWidth then measures from it, which centres the
        // box in the tile. With a tile size of 100, a width of 75 gives a left of 12.
        box.setLeft(roundHalfEven(TileSize / 2.0 - width / 2.0));
        box.setWidth(std::max(0, width));
        f->picture->setGeometry(box);
    }
}

void FaceManager::SetFaceImgHeight(int index, std::int32_t height)
{
    if (Face *f = face(index)) {
        QRect box = f->picture->geometry();
        // The same centring applies vertically, through setTop and then setHeight.
        box.setTop(roundHalfEven(TileSize / 2.0 - height / 2.0));
        box.setHeight(std::max(0, height));
        f->picture->setGeometry(box);
    }
}

void FaceManager::SetFaceCaptionWidth(int index, std::int32_t number)
{
    if (Face *f = face(index))
        f->widthLabel->setText(QStringLiteral("W: ") + QString::number(number));
}

void FaceManager::SetFaceCaptionHeight(int index, std::int32_t number)
{
    if (Face *f = face(index))
        f->heightLabel->setText(QStringLiteral("H: ") + QString::number(number));
}

std::int32_t FaceManager::GetFaceCaptionWidth(int index) const
{
    const Face *f = face(index);
    // mid(2) drops "W:", and leadingNumber skips the blank that follows, so "W: 120" reads as 120.
    return f ? leadingNumber(f->widthLabel->text().mid(2)) : 0;
}

std::int32_t FaceManager::GetFaceCaptionHeight(int index) const
{
    const Face *f = face(index);
    return f ? leadingNumber(f->heightLabel->text().mid(2)) : 0;
}

void FaceManager::setMousePointer(std::int16_t pointer)
{
    m_mousePointer = pointer;
    // The flag tells the owner that the stored properties now differ from what was last written or
    // read.
    m_propertiesChanged = true;
    if (const auto shape = cursorForMousePointer(pointer))
        setCursor(*shape);
    else
        unsetCursor();
}

void FaceManager::WriteProperties(QVariantMap &bag)
{
    // Like every stored property, a value equal to its default is not written.
    if (m_mousePointer != 0)
        bag.insert(QStringLiteral("MousePointer"), static_cast<int>(m_mousePointer));
    else
        bag.remove(QStringLiteral("MousePointer"));
    // A write counts as saving, so the changed flag is cleared.
    m_propertiesChanged = false;
}

void FaceManager::ReadProperties(const QVariantMap &bag)
{
    bool ok = false;
    // A missing key reads as 0, the default.
    int pointer = bag.value(QStringLiteral("MousePointer"), 0).toInt(&ok);
    if (!ok || pointer < std::numeric_limits<std::int16_t>::min() || pointer > std::numeric_limits<std::int16_t>::max())
        pointer = 0;
    setMousePointer(static_cast<std::int16_t>(pointer));
    // setMousePointer raised the flag, but a value that was just read is not a change, so it is
    // cleared again.
    m_propertiesChanged = false;
}

void FaceManager::selectFace(int index)
{
    // The frame is placed even when the index is unchanged.
    placeFrame(index);
    if (index != m_selected) {
        const int old = m_selected;
        // The signal carries the new and the old face, and it is sent before m_selected changes.
        emit FaceSelect(index, old);
        m_selected = index;
    }
}

void FaceManager::placeFrame(int index)
{
    // The offset of 3 matches the frame's first placement in the constructor.
    m_frame->move(tileLeft(index) - 3, FrameTop);
}

void FaceManager::updateStripWidth()
{
    // The width follows the highest face number, so a gap still takes its space.
    m_strip->resize(StripWidthPerFace * count(), m_strip->height());
}

void FaceManager::updateScrollBar()
{
    // The strip can be moved left by as much as it is wider than the visible part.
    const int m = roundHalfEven(static_cast<double>(m_strip->width()) - width());
    m_scroll->setRange(0, std::max(0, m));
    if (m < 2) {
        // For m of 0 or 1, the steps are set to 1 directly.
        m_scroll->setPageStep(1);
        m_scroll->setSingleStep(1);
    } else {
        m_scroll->setPageStep(roundHalfEven(m / 4.0));
        m_scroll->setSingleStep(roundHalfEven(m / 16.0));
    }
}

void FaceManager::layoutParts()
{
    m_background->setGeometry(0, 0, width(), height());
    const int barHeight = m_scroll->sizeHint().height();
    m_scroll->setGeometry(0, m_background->height() - barHeight, m_background->width(), barHeight);
    // The strip fills the background below its offset, down to the scroll bar.
    m_strip->resize(m_strip->width(), std::max(0, m_background->height() - m_strip->y() - barHeight));
    // A resized control shows more or less of the strip, so the scroll range follows.
    updateScrollBar();
}

QSize FaceManager::sizeHint() const
{
    // Three faces and their labels above the scroll bar.
    return {StripOffset + 3 * StripWidthPerFace, StripOffset + HeightLabelTop + LabelHeight + m_scroll->sizeHint().height()};
}

void FaceManager::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

std::unique_ptr<QMimeData> FaceManager::faceDragData(int index) const
{
    auto data = std::make_unique<QMimeData>();
    // The payload pairs this control's random id with the face number, for example "<id> 3".
    data->setData(QString::fromLatin1(FaceMimeType), (m_id + QLatin1Char(' ') + QString::number(index)).toUtf8());
    return data;
}

void FaceManager::startFaceDrag(int index, std::unique_ptr<QMimeData> data)
{
    Face *f = face(index);
    if (!f)
        return;
    // Qt's drag object must live on the heap under its source widget; Qt deletes it
    // when the drag is over, and it takes the offer with it.
    auto *drag = new QDrag(f->picture);
    drag->setMimeData(data.release());
    const QImage &picture = f->picture->picture();
    if (!picture.isNull())
        drag->setPixmap(QPixmap::fromImage(picture.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // exec runs until the drop is done, and only a copy is offered.
    drag->exec(Qt::CopyAction);
}

int FaceManager::droppedFace(const QMimeData *data) const
{
    if (!data || !data->hasFormat(QString::fromLatin1(FaceMimeType)))
        return 0;
    const QStringList parts = QString::fromUtf8(data->data(QString::fromLatin1(FaceMimeType))).split(QLatin1Char(' '));
    // The random id limits drops to faces dragged from this same control.
    if (parts.size() != 2 || parts[0] != m_id)
        return 0; // another window's or another program's drag: not ours to take
    bool ok = false;
    const int index = parts[1].toInt(&ok);
    // A face removed since the drag began gives 0, which means no face, since face numbers start
    // at 1.
    return ok && face(index) ? index : 0;
}

QString FaceManager::droppedFile(const QMimeData *data)
{
    // A file manager offers its files as a list of file:// addresses; folders and remote
    // addresses are nothing a face can show.
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // Only folders are left out; a path with nothing at it is not a folder, so it is still
        // returned.
        if (!QFileInfo(path).isDir())
            return path;
    }
    return {};
}

int FaceManager::neighbourFace(int from, int step) const
{
    if (step > 0) {
        // upper_bound finds the next higher number: with faces {1, 2, 4}, stepping right from 2
        // gives 4.
        const auto next = m_faces.upper_bound(from);
        return next == m_faces.end() ? 0 : next->first;
    }
    const auto at = m_faces.lower_bound(from);
    // lower_bound and then prev give the highest number below from; stepping left from 1 gives 0.
    return at == m_faces.begin() ? 0 : std::prev(at)->first;
}

void FaceManager::scrollToFace(int index)
{
    // The tile with the margin the first tile has, so its frame shows too.
    const int left = tileLeft(index) - TileFirstLeft;
    // The scroll bar clamps any value to its range, so the first and last faces simply stop at the
    // ends.
    const int right = tileLeft(index) + TileSize + TileFirstLeft;
    if (left < m_scroll->value())
        m_scroll->setValue(left);
    else if (right > m_scroll->value() + width())
        m_scroll->setValue(right - width());
}

void FaceManager::keyPressEvent(QKeyEvent *event)
{
    const int s = m_selected;
    // Control, Alt or Meta combinations and a missing selection go to the default handling. Shift
    // does not block the keys.
    if (!face(s) || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    int target = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        target = neighbourFace(s, -1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        target = neighbourFace(s, 1);
        break;
    case Qt::Key_Home:
        // Starting from 0, the next face is the lowest one.
        target = neighbourFace(0, 1);
        break;
    case Qt::Key_End:
        // count() is the highest face number, which always exists.
        target = count();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        // Enter acts like a double-click on the selected face.
        emit FaceDblClick(s);
        return;
    case Qt::Key_Delete:
        event->accept();
        emit FaceClearRequested(s);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // At either end the key does nothing, rather than moving the focus or the panel.
    event->accept();
    // A target of 0 means there is no neighbour that way.
    if (target > 0 && target != s) {
        selectFace(target);
        scrollToFace(target);
    }
}

void FaceManager::contextMenuEvent(QContextMenuEvent *event)
{
    // The right button has its own way there (FaceMouseUp); this is the menu key, which
    // the platform sends to the widget with the focus.
    const Face *f = face(m_selected);
    // Mouse-caused menu events are ignored, so they travel on to the parent.
    if (event->reason() != QContextMenuEvent::Keyboard || !f) {
        event->ignore();
        return;
    }
    event->accept();
    scrollToFace(m_selected);
    // The menu position is the centre of the selected tile, in screen coordinates.
    emit FaceMenuRequested(m_selected, f->tile->mapToGlobal(QPoint(TileSize / 2, TileSize / 2)));
}

void FaceManager::wheelEvent(QWheelEvent *event)
{
    // One notch (120) moves the strip by one face; finer wheels and touch pads move it
    // by as much of a face as they turned. Either direction of the wheel scrolls.
    const QPoint turn = event->angleDelta();
    const int delta = std::abs(turn.x()) > std::abs(turn.y()) ? turn.x() : turn.y();
    // m_wheelRest holds the turn in 1/120 notches. Example: three turns of 40 add up to one notch
    // and move the strip by exactly StripWidthPerFace.
    m_wheelRest += delta * StripWidthPerFace;
    const int pixels = m_wheelRest / 120;
    // Integer division truncates towards zero, so what is left over, of either sign, carries to
    // the next event.
    m_wheelRest -= pixels * 120;
    const int before = m_scroll->value();
    // Turning the wheel forward (a positive delta) lowers the value, which moves the strip to the
    // right.
    m_scroll->setValue(before - pixels);
    // A strip that cannot go further lets the panel around it scroll instead.
    if (m_scroll->value() != before || (pixels == 0 && m_scroll->maximum() > 0))
        event->accept();
    else
        event->ignore();
}

void FaceManager::focusInEvent(QFocusEvent *event)
{
    // Repainting shows or hides the dotted focus line inside the frame.
    m_frame->update();
    QWidget::focusInEvent(event);
}

void FaceManager::focusOutEvent(QFocusEvent *event)
{
    m_frame->update();
    QWidget::focusOutEvent(event);
}

int FaceManager::faceOf(QObject *object) const
{
    // A missing property converts to 0, which means no face.
    return object ? object->property(kFaceProperty).toInt() : 0;
}

bool FaceManager::eventFilter(QObject *watched, QEvent *event)
{
    const int index = faceOf(watched);
    // An object whose face has already been erased falls through to the default filter.
    if (index > 0 && face(index))
        return handleFaceEvent(index, event);
    return QWidget::eventFilter(watched, event);
}

bool FaceManager::handleFaceEvent(int index, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        setFocus(Qt::MouseFocusReason);
        if (mouse->button() == Qt::LeftButton) {
            m_pressFace = index;
            // The press position is recorded for the drag distance test, in screen coordinates so
            // that it matches later moves.
            m_pressPos = mouse->globalPosition().toPoint();
        }
        // Returning true consumes the event, so the picture box and tile never see the mouse
        // themselves.
        return true;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only the face already selected can be dragged: the first click selects it.
        if ((mouse->buttons() & Qt::LeftButton) && m_pressFace == index && index == m_selected
            && (mouse->globalPosition().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            // Clearing the press face allows only one drag for each press.
            m_pressFace = 0;
            startFaceDrag(index, faceDragData(index));
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressFace = 0;
        // Selection happens on release, after any drag, so the first click on a face only selects
        // it.
        selectFace(index);
        // The position is in the coordinates of the widget that was clicked, either the tile or
        // its picture box.
        const QPointF at = mouse->position();
        emit FaceMouseUp(index, buttonNumber(mouse->button()), shiftState(mouse->modifiers()),
                         static_cast<float>(at.x()), static_cast<float>(at.y()));
        return true;
    }
    case QEvent::MouseButtonDblClick:
        emit FaceDblClick(index);
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // A drag is taken when it is a face from this control or a local file that is not a
        // folder; anything else is refused.
        if (droppedFace(drag->mimeData()) > 0 || !droppedFile(drag->mimeData()).isEmpty()) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const int source = droppedFace(drop->mimeData());
        if (source == 0) {
            const QString path = droppedFile(drop->mimeData());
            if (path.isEmpty()) {
                drop->ignore();
                return true;
            }
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            emit FaceFileDropped(index, path);
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // With a slot source, the copy is left to its owner, whose slotChanged then refreshes the
        // picture. Without one, the picture is copied here.
        if (source != index && m_slots) {
            emit FaceCopyRequested(index, source);
        } else if (source != index) {
            face(index)->picture->setPicture(face(source)->picture->picture());
            const QPointF at = drop->position();
            emit FaceDragDrop(index, static_cast<float>(at.x()), static_cast<float>(at.y()));
        }
        return true;
    }
    default:
        // Other events are not consumed and go on to the watched widget.
        return false;
    }
}
