/*
 * Shows an ImageDocument in an MDI window: a canvas with two scroll bars sits in a frame beside
 * two optional rulers, all placed by layOut from the zoomed picture size and the window size. The
 * canvas paints only the image pixels under the area being repainted, scaled by m_factor and
 * shifted by the scroll values, and passes every mouse event to the CanvasInput. ImageToolUi is
 * how the tools reach back into the window: cursor, ruler marks, scrolling and menu requests, the
 * last two sent out as signals. The document's signals drive partial repaints, refitting after a
 * resize and the caption, and closing asks before unsaved work is dropped.
 */
#include "editor/widgets/frmImage.h"

#include "base/FileHelpers.h"
#include "base/Prompts.h"
#include "base/Settings.h"
#include "editor/ImageDocument.h"
#include "editor/ImageDocumentSaving.h"
#include "editor/ColourBox.h"
#include "editor/Layer.h"
#include "editor/tools/CanvasInput.h"
#include "editor/widgets/RulerStrip.h"
#include "editor/widgets/ToolCursors.h"
#include "editor/widgets/frmImgprops.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The scroll bars count in 16 bits, as the zoom limit message says.
constexpr int kScrollLimit = 32767;
// The largest area FitImageWindow shows without scrolling.
constexpr int kFitArea = 500;
// Canvas pixels a wheel line scrolls.
constexpr int kWheelLinePixels = 20;

// Turns Qt's button flags into the program's button bits, OR-ed together, so a move can pass every
// held button while a press or release passes one.
int buttonCode(Qt::MouseButtons button)
{
    return (button & Qt::LeftButton ? LeftButton : 0) | (button & Qt::RightButton ? RightButton : 0) |
           (button & Qt::MiddleButton ? MiddleButton : 0);
}

} // namespace

// Image1: shows the visible part of the composed picture at the window's zoom and takes
// all mouse input over it.
class ImageCanvas : public QWidget {
public:
    ImageCanvas(frmImage &owner, QWidget *parent) : QWidget(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("Image1"));
        setMouseTracking(true);
        // Qt does not clear the canvas before paintEvent; the picture is drawn straight over it.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const QImage &picture = m_owner.m_document->display();
        const double f = m_owner.m_factor;
        const int sx = m_owner.m_hs->value();
        const int sy = m_owner.m_vs->value();
        // Only the image pixels under the part being painted, each a f x f block.
        const QRect area = event->rect();
        // Example: f = 2, sx = 10, a repaint from canvas x 0 to 99 gives x0 = floor(10 / 2) = 5
        // and x1 = ceil(110 / 2) = 55, so image columns 5..54; the intersection then clips to the
        // picture.
        const int x0 = int(std::floor((area.left() + sx) / f));
        const int y0 = int(std::floor((area.top() + sy) / f));
        const int x1 = int(std::ceil((area.right() + 1 + sx) / f));
        const int y1 = int(std::ceil((area.bottom() + 1 + sy) / f));
        const QRect source = QRect(x0, y0, x1 - x0, y1 - y0) & picture.rect();
        if (source.isEmpty())
            return;
        // Maps the clipped source back to canvas coordinates; in the example x = 5 * 2 - 10 = 0.
        const QRectF target(source.x() * f - sx, source.y() * f - sy, source.width() * f, source.height() * f);
        // Without smoothing, each image pixel stays a sharp f x f block when zoomed.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(target, picture, source);
    }
    // A press or release carries the one button that changed (button()), while a move carries
    // every button held down (buttons()).
    void mousePressEvent(QMouseEvent *event) override { m_owner.m_input->press(buttonCode(event->button()), event->position()); }
    // The second click of a double click is a press as well.
    void mouseDoubleClickEvent(QMouseEvent *event) override { mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent *event) override { m_owner.m_input->move(buttonCode(event->buttons()), event->position()); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_owner.m_input->release(buttonCode(event->button()), event->position());
    }
    void wheelEvent(QWheelEvent *event) override { m_owner.canvasWheel(*event); }

private:
    frmImage &m_owner;
};

// What the tools ask of this window: the canvas's pointer, the rulers' marks, the
// scroll bars and the menus, which the window's owner connects.
class ImageToolUi : public ToolUi {
public:
    explicit ImageToolUi(frmImage &owner) : m_owner(owner) {}

    void setCursor(const QString &name) override { canvas().setCursor(toolCursor(name)); }
    void setCursor(Qt::CursorShape shape) override { canvas().setCursor(shape); }
    void showContextMenu(QPoint canvasPos) override { emit m_owner.contextMenuRequested(canvas().mapToGlobal(canvasPos)); }
    void setBusy(bool busy) override
    {
        if (busy) {
            m_saved = canvas().cursor();
            canvas().setCursor(Qt::WaitCursor);
        } else {
            canvas().setCursor(m_saved);
        }
    }
    void updateEditMenus() override { emit m_owner.updateEditMenusRequested(); }
    void setRulerMarks(QPoint canvasPos) override
    {
        // The top ruler spans the full width, including the corner above the left ruler, so its
        // mark is shifted by kLeftWidth; the left ruler starts at the frame's top and needs no
        // shift.
        m_owner.m_topRuler->setMark(RulerStrip::kLeftWidth + canvasPos.x());
        m_owner.m_leftRuler->setMark(canvasPos.y());
    }
    // dx and dy count single steps, which the constructor sets to 1 pixel; setValue keeps the
    // result inside the bar's range.
    void scrollBy(int dx, int dy) override
    {
        // Hidden bars have an empty range, so they stay at 0.
        m_owner.m_hs->setValue(m_owner.m_hs->value() + dx * m_owner.m_hs->singleStep());
        m_owner.m_vs->setValue(m_owner.m_vs->value() + dy * m_owner.m_vs->singleStep());
    }

private:
    QWidget &canvas() { return m_owner.canvas(); }

    frmImage &m_owner;
    QCursor m_saved;
};

// A missing toolSettings or colourBox in services gets a window-owned one, and m_services is
// declared first so these initialisers can read it.
frmImage::frmImage(Services services, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)),
      m_ownToolSettings(m_services.toolSettings ? nullptr : std::make_unique<ToolSettings>()),
      m_ownColourBox(m_services.colourBox ? nullptr : std::make_unique<ColourBox>()),
      m_document(std::make_unique<ImageDocument>(m_services.workFolder, m_services.prompts)),
      m_saver(std::make_unique<DocumentSaver>(m_services.prompts, m_services.settings))
{
    setObjectName(QStringLiteral("frmImage"));
    m_topRuler = new RulerStrip(Qt::Horizontal, this);
    m_topRuler->setObjectName(QStringLiteral("TopRuler"));
    m_leftRuler = new RulerStrip(Qt::Vertical, this);
    m_leftRuler->setObjectName(QStringLiteral("LeftRuler"));
    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("PicFrame"));
    m_background = new QWidget(m_frame);
    m_background->setObjectName(QStringLiteral("PicBG"));
    m_canvas = new ImageCanvas(*this, m_background);
    m_hs = new QScrollBar(Qt::Horizontal, m_frame);
    m_hs->setObjectName(QStringLiteral("HS"));
    m_vs = new QScrollBar(Qt::Vertical, m_frame);
    m_vs->setObjectName(QStringLiteral("VS"));
    m_corner = new QWidget(m_frame);
    m_corner->setObjectName(QStringLiteral("piccorner"));
    m_corner->setAutoFillBackground(true);
    for (QScrollBar *bar : {m_hs, m_vs}) {
        bar->setSingleStep(1);
        bar->hide();
        // Any scroll change moves the rulers' scales and repaints the whole canvas.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            placeRulers();
            m_canvas->update();
        });
    }
    m_corner->hide();

    // Windows open with the rulers as the last one left them.
    m_rulers = m_services.settings.readBool(SettingKeys::Rulers, SettingDefaults::Rulers);

    ImageDocument *document = m_document.get();
    // The changed rect is in image pixels; toCanvas maps it to the canvas so only that part is
    // repainted.
    connect(document, &ImageDocument::changed, this, [this](const QRect &rect) { m_canvas->update(toCanvas(rect)); });
    connect(document, &ImageDocument::sizeChanged, this, &frmImage::onDocumentResized);
    connect(document, &ImageDocument::stateChanged, this, &frmImage::showCaption);

    m_toolUi = std::make_unique<ImageToolUi>(*this);
    // The view callback reads the factor, scroll values and canvas size at each call, so tools
    // always see the current view; tool zoom requests come back through ZoomImage.
    m_input = std::make_unique<CanvasInput>(ToolContext{
        *m_document, m_services.toolSettings ? *m_services.toolSettings : *m_ownToolSettings,
        m_services.colourBox ? *m_services.colourBox : *m_ownColourBox, *m_toolUi,
        [this] { return ToolView{m_factor, QPoint(m_hs->value(), m_vs->value()), m_canvas->size()}; },
        [this](bool in, int x, int y) { ZoomImage(in, x, y); }, m_services.currentTool});
    resize(fittedContentSize());
}

frmImage::~frmImage()
{
    // The document goes with its window: the last changes its tools make on their way
    // out (an overlay taken away) concern nobody, and whoever listens may be going too.
    m_document->blockSignals(true);
    m_input.reset();
}

void frmImage::newPicture(QSize size, const QColor &colour)
{
    m_document->newPicture(size, colour);
    layOut();
}

void frmImage::newPicture(const QImage &picture)
{
    m_document->newPicture(picture);
    layOut();
}

// On failure the title and layout stay as they were.
bool frmImage::openPicture(const QString &path, QString *reason)
{
    if (!m_document->openPicture(path, reason))
        return false;
    setWindowTitle(FileNameOf(path));
    layOut();
    return true;
}

QWidget &frmImage::canvas()
{
    return *m_canvas;
}

// Examples: 0.25 gives "1:4", 4 gives "4:1", 0.125 gives "1:8".
QString frmImage::zoomTextOf(double factor)
{
    if (factor == 1.0)
        return QStringLiteral("1:1");
    if (factor < 1.0)
        return QStringLiteral("1:") + QString::number(1.0 / factor);
    return QString::number(factor) + QStringLiteral(":1");
}

QString frmImage::ZoomText() const
{
    return zoomTextOf(m_factor);
}

// rx and ry are the zoomed size divided by the point plus one, the +1 keeping x = 0 from dividing
// by zero. Example: width 400 at factor 1 and x = 199 gives rx = 2; after zooming in, a horizontal
// maximum of 500 sets the value to 250, again half-way.
void frmImage::ZoomImage(bool in, int x, int y)
{
    const QSize image = m_document->size();
    const double rx = image.width() * m_factor / (x + 1);
    const double ry = image.height() * m_factor / (y + 1);
    // At a limit the factor stays where it is, but the layout and scroll values still run.
    m_factor = std::clamp(in ? m_factor * 2 : m_factor / 2, kMinFactor, kMaxFactor);
    // Updates stay off so the trial layout is never painted, even when it is refused.
    setUpdatesEnabled(false);
    layOut();
    // Updates come back on before the warning so the window can repaint under the message, and the
    // factor is halved and laid out again.
    if (m_scrollOverflow) {
        setUpdatesEnabled(true);
        m_services.prompts.warning(kZoomLimitText);
        m_factor /= 2;
        layOut();
        return;
    }
    // The result is also capped at kScrollLimit; hidden bars are left at the 0 that layOut gave
    // them.
    if (!m_vs->isHidden())
        m_vs->setValue(int(std::clamp(std::lround(m_vs->maximum() / ry), 0L, long(kScrollLimit))));
    if (!m_hs->isHidden())
        m_hs->setValue(int(std::clamp(std::lround(m_hs->maximum() / rx), 0L, long(kScrollLimit))));
    setUpdatesEnabled(true);
    emit zoomTextChanged(ZoomText());
}

void frmImage::canvasWheel(const QWheelEvent &event)
{
    QPoint delta = event.angleDelta();
    if (delta.isNull())
        return;
    if (event.modifiers() & Qt::ControlModifier) {
        // Zoom about the point under the mouse.
        const QPointF at = event.position();
        // The point is in zoomed picture coordinates, the mouse position plus the scroll offset; a
        // positive wheel delta zooms in.
        ZoomImage(delta.y() + delta.x() > 0, int(at.x()) + m_hs->value(), int(at.y()) + m_vs->value());
        return;
    }
    // Shift turns the wheel sideways, as in other programs.
    if ((event.modifiers() & Qt::ShiftModifier) && delta.x() == 0)
        delta = QPoint(delta.y(), 0);
    // One notch (120) scrolls the desktop's wheel lines, kWheelLinePixels each.
    const int perNotch = QApplication::wheelScrollLines() * kWheelLinePixels;
    if (!m_hs->isHidden() && delta.x() != 0)
        m_hs->setValue(m_hs->value() - delta.x() * perNotch / 120);
    if (!m_vs->isHidden() && delta.y() != 0)
        m_vs->setValue(m_vs->value() - delta.y() * perNotch / 120);
}

// Sets 0.5 and doubles it through ZoomImage so the layout, scroll values and zoomTextChanged all
// follow; the kept point (1, 1) lies near the top-left.
void frmImage::zoomOneToOne()
{
    m_factor = 0.5;
    ZoomImage(true, 1, 1);
}

// Inside the MDI area the sub-window is what gets resized and maximised; otherwise the widget
// itself.
static QWidget *sizedWindow(frmImage &window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window.parentWidget()))
        return sub;
    return &window;
}

void frmImage::setRulersShown(bool on)
{
    // Returning early keeps a repeated call from growing the window twice.
    if (on == m_rulers)
        return;
    m_rulers = on;
    QWidget *frame = sizedWindow(*this);
    if (!frame->isMaximized()) {
        const QSize rulers(RulerStrip::kLeftWidth, RulerStrip::kTopHeight);
        frame->resize(on ? frame->size() + rulers : frame->size() - rulers);
    }
    layOut();
    m_services.settings.writeBool(SettingKeys::Rulers, on);
}

// Example: an 800 x 300 image without rulers gives 520 x 320; each side is capped at kFitArea
// before the margin is added.
QSize frmImage::fittedContentSize() const
{
    const QSize image = m_document->size();
    const int width = std::min(image.width(), kFitArea);
    const int height = std::min(image.height(), kFitArea);
    if (m_rulers)
        return {RulerStrip::kLeftWidth + width + 50, RulerStrip::kTopHeight + height + 50};
    return {width + 20, height + 20};
}

void frmImage::FitImageWindow()
{
    QWidget *frame = sizedWindow(*this);
    if (frame->isMaximized())
        return;
    // The MDI window adds its title bar and border around this widget.
    const QSize decoration = frame == this ? QSize(0, 0) : frame->size() - size();
    frame->resize(fittedContentSize() + decoration);
}

void frmImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// Places the rulers, sizes the frame beside them, decides the scroll bars and sizes the canvas,
// then realigns the rulers and repaints; it runs after every zoom, resize, new picture and ruler
// toggle.
void frmImage::layOut()
{
    const int rulerWidth = m_rulers ? RulerStrip::kLeftWidth : 0;
    const int rulerHeight = m_rulers ? RulerStrip::kTopHeight : 0;
    m_topRuler->setVisible(m_rulers);
    m_leftRuler->setVisible(m_rulers);
    const QSize frame(std::max(0, width() - rulerWidth), std::max(0, height() - rulerHeight));
    m_frame->setGeometry(QRect(QPoint(rulerWidth, rulerHeight), frame));

    // Which bars the zoomed picture needs: one bar can make the other necessary.
    const QSize image = m_document->size();
    const qint64 zoomedWidth = qint64(image.width() * m_factor);
    const qint64 zoomedHeight = qint64(image.height() * m_factor);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_hs);
    bool horizontal = zoomedWidth > frame.width();
    bool vertical = zoomedHeight > frame.height();
    // Example: frame 400 x 300, bar 16, zoomed 500 x 290. The horizontal bar is needed, which
    // leaves 284 pixels of height, so 290 needs the vertical bar too.
    if (horizontal && !vertical)
        vertical = zoomedHeight > frame.height() - bar;
    if (vertical && !horizontal)
        horizontal = zoomedWidth > frame.width() - bar;
    // Without its bar a side gets the zoomed size, so the canvas never extends past the picture;
    // with it, the frame minus the other bar. In the example the canvas is 384 x 284.
    const int canvasWidth = horizontal ? std::max(0, frame.width() - (vertical ? bar : 0)) : int(zoomedWidth);
    const int canvasHeight = vertical ? std::max(0, frame.height() - (horizontal ? bar : 0)) : int(zoomedHeight);

    // Picsize: scroll values are zoomed screen pixels.
    const qint64 horizontalMax = horizontal ? zoomedWidth - canvasWidth : 0;
    const qint64 verticalMax = vertical ? zoomedHeight - canvasHeight : 0;
    // Ranges are capped at kScrollLimit, and this flag lets ZoomImage refuse the factor.
    m_scrollOverflow = horizontalMax > kScrollLimit || verticalMax > kScrollLimit;
    const auto setUp = [](QScrollBar *scroll, bool shown, qint64 maximum) {
        const int limited = int(std::min<qint64>(maximum, kScrollLimit));
        scroll->setRange(0, shown ? limited : 0);
        // A hidden bar gets an empty range and value 0, which scrollBy and ZoomImage rely on.
        scroll->setPageStep(limited / 2 + 1);
        if (!shown)
            scroll->setValue(0);
        scroll->setVisible(shown);
    };
    setUp(m_hs, horizontal, horizontalMax);
    setUp(m_vs, vertical, verticalMax);
    // Both bars and the corner are placed even when hidden, so showing them later needs no other
    // step.
    m_hs->setGeometry(0, frame.height() - bar, frame.width() - (vertical ? bar : 0), bar);
    m_vs->setGeometry(frame.width() - bar, 0, bar, frame.height() - (horizontal ? bar : 0));
    m_corner->setGeometry(frame.width() - bar, frame.height() - bar, bar, bar);
    m_corner->setVisible(horizontal && vertical);

    m_background->setGeometry(0, 0, canvasWidth, canvasHeight);
    m_canvas->setGeometry(0, 0, canvasWidth, canvasHeight);
    placeRulers();
    m_canvas->update();
}

// The scale offsets follow the scroll values: the top ruler starts kLeftWidth in, minus the
// horizontal scroll.
void frmImage::placeRulers()
{
    if (!m_rulers)
        return;
    const QSize image = m_document->size();
    m_topRuler->setGeometry(0, 0, width(), RulerStrip::kTopHeight);
    m_leftRuler->setGeometry(0, RulerStrip::kTopHeight, RulerStrip::kLeftWidth, std::max(0, height() - RulerStrip::kTopHeight));
    m_topRuler->setScale(image.width(), m_factor, RulerStrip::kLeftWidth - m_hs->value());
    m_leftRuler->setScale(image.height(), m_factor, -m_vs->value());
}

void frmImage::showCaption()
{
    // A document with no file yet keeps its current title.
    if (!m_document->AFCurfile().isEmpty())
        setWindowTitle(FileNameOf(m_document->AFCurfile()));
}

void frmImage::onDocumentResized()
{
    // layOut also runs directly because a maximised window, or one already at the fitted size,
    // gets no resize event.
    FitImageWindow();
    layOut();
}

// toAlignedRect rounds outward so partly covered pixels repaint too. Example: (3, 3, 1, 1) at f =
// 0.5 and no scroll is (1.5, 1.5, 0.5, 0.5), aligned to (1, 1, 1, 1).
QRect frmImage::toCanvas(const QRect &imageRect) const
{
    const double f = m_factor;
    return QRectF(imageRect.x() * f - m_hs->value(), imageRect.y() * f - m_vs->value(), imageRect.width() * f,
                  imageRect.height() * f)
        .toAlignedRect();
}

bool frmImage::Save()
{
    return m_saver->Save(*m_document);
}

bool frmImage::SaveAs()
{
    return m_saver->SaveAs(*m_document);
}

void frmImage::Undo()
{
    m_document->Undo();
}

void frmImage::Redo()
{
    m_document->Redo();
}

void frmImage::showProperties()
{
    // The properties are taken once, when the dialog opens; open() makes it window-modal and it
    // deletes itself on close.
    auto *dialog = new frmImgprops(imagePropertiesOf(*m_document, m_services.workFolder), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void frmImage::closeEvent(QCloseEvent *event)
{
    if (!m_document->AlreadySaved()) {
        const MessageRequest question{kSaveChangesText, PromptIcon::Question, PromptButtons::YesNoCancel,
                                      kApplicationTitle + QStringLiteral(" - ") + windowTitle()};
        switch (m_services.prompts.message(question)) {
        case PromptAnswer::Yes:
            // Closes only once the work is in a file; a cancelled or failed save keeps it.
            if (!Save()) {
                event->ignore();
                return;
            }
            break;
        case PromptAnswer::No:
            break;
        // Cancel, and any other answer, keeps the window open.
        default:
            event->ignore();
            return;
        }
    }
    event->accept();
}
