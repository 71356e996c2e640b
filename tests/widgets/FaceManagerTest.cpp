/*
 * Tests a horizontal strip of numbered face tiles, each with a picture and three labels, plus a
 * selection frame and a horizontal scroll bar. The tests drive it with synthetic mouse, key,
 * wheel, context-menu and drag-and-drop events, then check child geometry, selection and emitted
 * signals. The fixture shows one RecordingFaceManager at 220 by 200 and finds its parts by object
 * name. A drag is never run for real: the offered mime data is captured by the override and later
 * replayed with dropOn, which sends the enter and drop events by hand.
 */
#include "faces/FaceSlots.h"
#include "faces/widgets/FaceManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <memory>
#include <vector>

namespace {

// The control with its drag loop replaced: the offer is kept for the test to drop.
class RecordingFaceManager : public FaceManager {
public:
    // One captured drag: the face index it came from and the mime data, owned here so it stays
    // alive until a test drops it.
    struct Offer {
        int index;
        std::unique_ptr<QMimeData> data;
    };
    std::vector<Offer> offers;

protected:
    // Stores the offer and returns at once, so the tests never enter a platform drag loop. Tests
    // then read offers to tell whether a press-and-move started a drag.
    void startFaceDrag(int index, std::unique_ptr<QMimeData> data) override
    {
        offers.push_back({index, std::move(data)});
    }
};

// An 8 by 8 image filled with one colour, so tests can check pixel (0, 0) after pictures are set,
// copied or bound.
QImage solid(QColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class FaceManagerTest : public ::testing::Test {
protected:
    // The control is shown and exposed before each test, because isVisible and the laid-out child
    // geometry are only meaningful once the window is on screen.
    void SetUp() override
    {
        m_faces.setObjectName(QStringLiteral("FM_Faces"));
        m_faces.resize(220, 200);
        m_faces.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_faces));
    }

    // Captions are numbered from the current count, so two calls of addFaces(1) give "Face 1" then
    // "Face 2", matching the captions later checked by faceCaption.
    void addFaces(int n)
    {
        for (int i = 0; i < n; ++i)
            m_faces.AddItem(QStringLiteral("Face %1").arg(m_faces.count() + 1), QImage(), 100, 100);
    }

    // findChild searches all descendants and returns nullptr when no child has that name, which
    // the removal tests rely on to see that a tile or label is gone.
    template <typename T = QWidget>
    T *part(const QString &name)
    {
        return m_faces.findChild<T *>(name);
    }
    // Pictures are named Img_Face_n and sit inside tiles named Pic_Face_n; the n in both is the
    // 1-based face number.
    QWidget *picture(int n) { return part(QStringLiteral("Img_Face_%1").arg(n)); }
    QWidget *tile(int n) { return part(QStringLiteral("Pic_Face_%1").arg(n)); }
    QWidget *frame() { return part(QStringLiteral("Shp_Select")); }
    QScrollBar *scrollBar() { return part<QScrollBar>(QStringLiteral("HScroll")); }

    void click(int n, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(picture(n), button, mods, QPoint(20, 20));
    }

    // Press on face n's picture and move 20 pixels with the left button held.
    void pressAndMove(int n)
    {
        QWidget *pic = picture(n);
        QTest::mousePress(pic, Qt::LeftButton, {}, QPoint(20, 20));
        const QPointF to(40, 20);
        // A hand-built move whose buttons include Qt::LeftButton, so the control sees the button
        // held during the 20-pixel move.
        QMouseEvent move(QEvent::MouseMove, to, pic->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pic, &move);
        QTest::mouseRelease(pic, Qt::LeftButton, {}, QPoint(40, 20));
    }

    // Delivers a drop of data on a widget, after the drag has entered it; answers
    // whether the widget accepted the drag when it entered.
    static bool dropOn(QWidget *target, const QMimeData *data, QPoint at = QPoint(30, 40))
    {
        // The enter event comes first so the widget can accept or refuse the drag. The drop is
        // sent either way; tests check the refused cases by the absence of signals.
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return enter.isAccepted();
    }

    // Declared last so helpers can use it; each test gets a fresh control.
    RecordingFaceManager m_faces;
};

} // namespace

TEST_F(FaceManagerTest, FirstFaceIsSelectedAndFramed)
{
    EXPECT_EQ(m_faces.count(), 0);
    EXPECT_EQ(m_faces.GetSelFace(), 0);
    // With no faces the selection is 0 and the frame is hidden.
    EXPECT_FALSE(frame()->isVisible());

    m_faces.AddItem(QStringLiteral("Front"), solid(Qt::red), 80, 60);
    EXPECT_EQ(m_faces.count(), 1);
    EXPECT_EQ(m_faces.GetSelFace(), 1);
    EXPECT_TRUE(frame()->isVisible());
    // The frame surrounds the tile by 3 pixels on each side: tile (12, 9, 100, 100) gives frame
    // (9, 6, 106, 106).
    EXPECT_EQ(frame()->geometry(), QRect(9, 6, 106, 106));
    EXPECT_EQ(tile(1)->geometry(), QRect(12, 9, 100, 100));
    EXPECT_EQ(picture(1)->geometry(), QRect(3, 3, 80, 60));
    EXPECT_EQ(picture(1)->toolTip(),
              QStringLiteral("Click to select. Double-Click to edit. Drag and drop over another face to copy."));
    EXPECT_EQ(m_faces.GetFaceImage(1).pixelColor(0, 0), QColor(Qt::red));

    // Labels sit below the tile: its bottom at 9 + 100 = 109 leaves a gap, then each label is 16
    // high and placed 15 apart, at 117, 132 and 147.
    const struct {
        const char *name;
        const char *text;
        int top;
    } labels[] = {{"Lbl_Caption_1", "Front", 117}, {"Lbl_Width_1", "W: 0", 132}, {"Lbl_Height_1", "H: 0", 147}};
    for (const auto &l : labels) {
        auto *label = part<QLabel>(QString::fromLatin1(l.name));
        ASSERT_NE(label, nullptr) << l.name;
        EXPECT_EQ(label->text(), QString::fromLatin1(l.text));
        EXPECT_EQ(label->geometry(), QRect(12, l.top, 100, 16));
        EXPECT_TRUE(label->font().bold());
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 9.75);
        // Courier New itself or its metric twin, never some proportional fallback.
        EXPECT_TRUE(QFontInfo(label->font()).fixedPitch()) << QFontInfo(label->font()).family().toStdString();
    }
}

TEST_F(FaceManagerTest, AddingFacesGoesBackToTheFirstWithoutFaceSelect)
{
    addFaces(2);
    click(2);
    ASSERT_EQ(m_faces.GetSelFace(), 2);
    QSignalSpy selects(&m_faces, &FaceManager::FaceSelect);
    addFaces(1);
    EXPECT_EQ(m_faces.GetSelFace(), 1);
    // Face 3's tile at x 242 shows a pitch of 115 per face: 12 + 2 × 115 = 242. The frame returns
    // to face 1 at x 9.
    EXPECT_EQ(frame()->pos(), QPoint(9, 6));
    EXPECT_EQ(tile(3)->pos(), QPoint(242, 9));
    // Adding a face moves the selection back to face 1 without emitting FaceSelect.
    EXPECT_EQ(selects.count(), 0);
}

// The maximum is the strip width, 120 per face, minus the control width, floored at 0. The page
// step is a quarter and the single step a sixteenth of the maximum, rounded, so 1100 gives 275 and
// 69 (68.75 rounded). Both steps are 1 when the maximum is below 2.
TEST_F(FaceManagerTest, ScrollRangeAndStepsFollowStripAndControlWidth)
{
    const struct {
        int faces;
        int width;
        int maximum, page, single;
    } cases[] = {
        {11, 220, 1100, 275, 69}, // 1320 - 220
        {2, 600, 0, 1, 1},        // strip narrower than the control
        {2, 239, 1, 1, 1},        // below 2: both steps 1
        {3, 100, 260, 65, 16},    // 260 / 16 = 16.25
    };
    for (const auto &c : cases) {
        // A fresh, never-shown control per case, resized before any face is added.
        RecordingFaceManager faces;
        faces.resize(c.width, 200);
        for (int i = 0; i < c.faces; ++i)
            faces.AddItem(QStringLiteral("F"), QImage(), 100, 100);
        auto *bar = faces.findChild<QScrollBar *>(QStringLiteral("HScroll"));
        EXPECT_EQ(faces.findChild<QWidget *>(QStringLiteral("Pic_Strip"))->width(), 120 * c.faces);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), c.maximum) << c.faces << " faces in " << c.width;
        EXPECT_EQ(bar->pageStep(), c.page) << c.faces << " faces in " << c.width;
        EXPECT_EQ(bar->singleStep(), c.single) << c.faces << " faces in " << c.width;
    }
}

TEST_F(FaceManagerTest, ScrollingMovesTheStripAndResizingKeepsTheLayout)
{
    addFaces(11);
    auto *strip = part(QStringLiteral("Pic_Strip"));
    // Setting the scroll value moves the strip left by the same number of pixels.
    scrollBar()->setValue(500);
    EXPECT_EQ(strip->x(), -500);
    EXPECT_EQ(scrollBar()->geometry().bottom(), m_faces.height() - 1);
    EXPECT_EQ(scrollBar()->width(), 220);
    // The strip fills the height above the scroll bar less 3 pixels.
    EXPECT_EQ(strip->height(), 200 - 3 - scrollBar()->height());

    // A wider control shows more of the strip: the range shrinks and the strip follows.
    m_faces.resize(1000, 180);
    QApplication::processEvents();
    // At width 1000 the 1320-wide strip leaves a range of 320, so the earlier value 500 is clamped
    // and the strip follows to x -320.
    EXPECT_EQ(scrollBar()->maximum(), 320);
    EXPECT_EQ(scrollBar()->width(), 1000);
    EXPECT_EQ(strip->x(), -320);
    EXPECT_EQ(strip->height(), 180 - 3 - scrollBar()->height());
}

TEST_F(FaceManagerTest, ClickSelectsAfterFaceSelectSawTheOldFace)
{
    addFaces(3);
    QSignalSpy mouseUps(&m_faces, &FaceManager::FaceMouseUp);
    int seenDuringEvent = -1;
    std::vector<std::pair<int, int>> selects;
    std::vector<qsizetype> mouseUpsBefore; // the mouse-up comes after the selection
    // Reads the selection while the signal is being delivered, to show that FaceSelect fires
    // before the new face becomes selected. It also records how many mouse-ups were already seen.
    QObject::connect(&m_faces, &FaceManager::FaceSelect, [&](int index, int old) {
        selects.emplace_back(index, old);
        seenDuringEvent = m_faces.GetSelFace();
        mouseUpsBefore.push_back(mouseUps.count());
    });

    click(3);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0], std::make_pair(3, 1));
    EXPECT_EQ(seenDuringEvent, 1);
    EXPECT_EQ(m_faces.GetSelFace(), 3);
    // Face 3's frame: its tile at 242 minus the 3-pixel border.
    EXPECT_EQ(frame()->pos(), QPoint(239, 6));
    ASSERT_EQ(mouseUps.count(), 1);
    EXPECT_EQ(mouseUps.at(0).at(0).toInt(), 3);
    EXPECT_EQ(mouseUps.at(0).at(1).toInt(), 1);

    click(3, Qt::LeftButton); // the selected face again: no FaceSelect
    EXPECT_EQ(selects.size(), 1u);

    // The right button on the tile itself selects too; buttons and shift state use the
    // program's numbers.
    QTest::mouseClick(tile(2), Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(1, 98));
    ASSERT_EQ(selects.size(), 2u);
    EXPECT_EQ(selects[1], std::make_pair(2, 3));
    // FaceMouseUp carries face, button, shift state, x and y. The test expects 2 for the right
    // button and 3 for shift with control, with the tile-local point 1, 98.
    const QList<QVariant> up = mouseUps.last();
    EXPECT_EQ(up.at(0).toInt(), 2);
    EXPECT_EQ(up.at(1).toInt(), 2);
    EXPECT_EQ(up.at(2).toInt(), 3);
    EXPECT_FLOAT_EQ(up.at(3).toFloat(), 1);
    EXPECT_FLOAT_EQ(up.at(4).toFloat(), 98);
    // 0 at the first selection: its mouse-up had not yet been sent. 2 at the second: both earlier
    // clicks on face 3 had already sent theirs.
    EXPECT_EQ(mouseUpsBefore, (std::vector<qsizetype>{0, 2}));
}

TEST_F(FaceManagerTest, DoubleClickAsksToEditThatFace)
{
    addFaces(2);
    QSignalSpy dbl(&m_faces, &FaceManager::FaceDblClick);
    QTest::mouseDClick(picture(2), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(dbl.count(), 1);
    EXPECT_EQ(dbl.at(0).at(0).toInt(), 2);
}

// A press and move starts a drag only when the pressed face was already selected before the press.
TEST_F(FaceManagerTest, OnlyTheSelectedFaceCanBeDragged)
{
    addFaces(3);
    pressAndMove(2); // face 1 is selected: this press and move only selects face 2
    EXPECT_TRUE(m_faces.offers.empty());
    EXPECT_EQ(m_faces.GetSelFace(), 2);

    pressAndMove(2);
    ASSERT_EQ(m_faces.offers.size(), 1u);
    EXPECT_EQ(m_faces.offers[0].index, 2);
    // The offer carries the control's own mime format, which is what drop targets check for.
    EXPECT_TRUE(m_faces.offers[0].data->hasFormat(QString::fromLatin1(FaceManager::FaceMimeType)));
}

TEST_F(FaceManagerTest, DroppingAFaceCopiesItsPicture)
{
    addFaces(4);
    m_faces.SetFaceImage(2, solid(Qt::green));
    m_faces.SetFaceImage(4, solid(Qt::blue));
    click(2);
    pressAndMove(2);
    ASSERT_EQ(m_faces.offers.size(), 1u);
    // Borrowed pointer; the offer stays owned by offers for the rest of the test.
    const QMimeData *offer = m_faces.offers[0].data.get();

    std::vector<bool> pictureCopiedFirst;
    QSignalSpy drops(&m_faces, &FaceManager::FaceDragDrop);
    // QImage copies that share data have the same cacheKey. Equality at signal time shows face 2's
    // picture was already stored in the target face before FaceDragDrop was emitted.
    QObject::connect(&m_faces, &FaceManager::FaceDragDrop, [&](int index, float, float) {
        pictureCopiedFirst.push_back(m_faces.GetFaceImage(index).cacheKey() == m_faces.GetFaceImage(2).cacheKey());
    });

    // On itself: nothing happens.
    dropOn(picture(2), offer);
    // A drop of a face on its own picture emits nothing.
    EXPECT_EQ(drops.count(), 0);

    // On face 4's picture: face 4 now holds face 2's very picture.
    EXPECT_TRUE(dropOn(picture(4), offer, QPoint(30, 40)));
    ASSERT_EQ(drops.count(), 1);
    EXPECT_EQ(drops.at(0).at(0).toInt(), 4);
    // The drop point is passed through as given in the picture's coordinates, here 30 and 40.
    EXPECT_FLOAT_EQ(drops.at(0).at(1).toFloat(), 30);
    EXPECT_FLOAT_EQ(drops.at(0).at(2).toFloat(), 40);
    EXPECT_EQ(pictureCopiedFirst, std::vector<bool>{true});
    EXPECT_EQ(m_faces.GetFaceImage(4).pixelColor(0, 0), QColor(Qt::green));

    // On an empty face's tile, the same.
    EXPECT_TRUE(dropOn(tile(3), offer));
    // A drop on the tile, not only on the picture, copies too.
    EXPECT_EQ(m_faces.GetFaceImage(3).pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(drops.count(), 2);
}

TEST_F(FaceManagerTest, BoundToFaceSlotsItShowsTheirPicturesAndAsksThemForCopies)
{
    QTemporaryDir work;
    FaceSlots faceSlots(work.path());
    faceSlots.setCount(3);
    ASSERT_TRUE(faceSlots.setFace(1, solid(Qt::red), QStringLiteral("Face1.png")).ok());
    addFaces(2);
    // Once bound, the control shows slot pictures: slot 1 red is already visible. A face added
    // later, number 3, follows slot 3 when that slot is set.
    m_faces.showSlots(&faceSlots);
    EXPECT_EQ(m_faces.GetFaceImage(1).pixelColor(0, 0), QColor(Qt::red));
    addFaces(1);
    ASSERT_TRUE(faceSlots.setFace(3, solid(Qt::blue), QStringLiteral("Face3.png")).ok());
    EXPECT_EQ(m_faces.GetFaceImage(3).pixelColor(0, 0), QColor(Qt::blue));
    faceSlots.clearFace(1);
    // Clearing a slot clears the matching face's picture.
    EXPECT_TRUE(m_faces.GetFaceImage(1).isNull());

    // A drop of face 3 on face 2 is the slots' to make: the view only asks.
    click(3);
    pressAndMove(3);
    ASSERT_EQ(m_faces.offers.size(), 1u);
    QSignalSpy copies(&m_faces, &FaceManager::FaceCopyRequested);
    QSignalSpy drops(&m_faces, &FaceManager::FaceDragDrop);
    // While bound, a drop emits FaceCopyRequested(target 2, source 3) instead of FaceDragDrop, and
    // face 2's picture stays unchanged.
    EXPECT_TRUE(dropOn(picture(2), m_faces.offers[0].data.get()));
    ASSERT_EQ(copies.count(), 1);
    EXPECT_EQ(copies.at(0).at(0).toInt(), 2);
    EXPECT_EQ(copies.at(0).at(1).toInt(), 3);
    EXPECT_EQ(drops.count(), 0);
    EXPECT_TRUE(m_faces.GetFaceImage(2).isNull());
}

TEST_F(FaceManagerTest, DropsFromElsewhereAreRefused)
{
    addFaces(2);
    m_faces.SetFaceImage(1, solid(Qt::green));

    // Another face list (another window) offering its face 1.
    RecordingFaceManager other;
    // A second, separate control with one red face; its press and move captures an offer of its
    // own face 1.
    other.AddItem(QStringLiteral("Other"), solid(Qt::red), 100, 100);
    other.resize(300, 200);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QTest::mousePress(other.findChild<QWidget *>(QStringLiteral("Img_Face_1")), Qt::LeftButton, {}, QPoint(5, 5));
    QWidget *otherPicture = other.findChild<QWidget *>(QStringLiteral("Img_Face_1"));
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 5), otherPicture->mapToGlobal(QPointF(30, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(otherPicture, &move);
    QTest::mouseRelease(otherPicture, Qt::LeftButton, {}, QPoint(30, 5));
    ASSERT_EQ(other.offers.size(), 1u);

    QMimeData text;
    text.setText(QStringLiteral("Face1.jpg"));
    QMimeData removedFace; // our own format naming a face that is not there
    // Copies the other control's payload with every '1' byte replaced by '9', giving our format
    // but a face this list does not hold.
    removedFace.setData(QString::fromLatin1(FaceManager::FaceMimeType),
                        other.offers[0].data->data(QString::fromLatin1(FaceManager::FaceMimeType)).replace("1", "9"));

    QSignalSpy drops(&m_faces, &FaceManager::FaceDragDrop);
    // Each of the three refused kinds: another control's face, plain text, and our format naming a
    // missing face. Each is refused at enter and emits nothing.
    for (const QMimeData *data : {static_cast<const QMimeData *>(other.offers[0].data.get()),
                                  static_cast<const QMimeData *>(&text), static_cast<const QMimeData *>(&removedFace)})
        EXPECT_FALSE(dropOn(picture(2), data));
    EXPECT_EQ(drops.count(), 0);
    EXPECT_TRUE(m_faces.GetFaceImage(2).isNull());
}

TEST_F(FaceManagerTest, RemovingTheSelectedLastFaceSelectsTheNewLast)
{
    addFaces(3);
    click(3);
    QSignalSpy selects(&m_faces, &FaceManager::FaceSelect);
    // Removing the last face while it is selected selects the new last face and emits
    // FaceSelect(2, 3). The removed tile and labels are destroyed.
    m_faces.RemoveItem(3);
    EXPECT_EQ(m_faces.count(), 2);
    EXPECT_EQ(tile(3), nullptr);
    EXPECT_EQ(part(QStringLiteral("Lbl_Caption_3")), nullptr);
    ASSERT_EQ(selects.count(), 1);
    EXPECT_EQ(selects.at(0).at(0).toInt(), 2);
    EXPECT_EQ(selects.at(0).at(1).toInt(), 3);
    EXPECT_EQ(m_faces.GetSelFace(), 2);
    // Face 2's frame: 12 + 115 − 3 = 124. The strip shrinks to 2 × 120.
    EXPECT_EQ(frame()->pos(), QPoint(124, 6));
    EXPECT_EQ(part(QStringLiteral("Pic_Strip"))->width(), 240);
}

TEST_F(FaceManagerTest, RemovalLeavesGapsUntilTheEndGoes)
{
    // Going from five faces to three the way model selection does: lowest number first.
    addFaces(5);
    click(5);
    m_faces.RemoveItem(4);
    // Removing a face that is not at the end keeps the count and leaves a gap. Setters on the gap
    // are ignored and its getters give empty or 0.
    EXPECT_EQ(m_faces.count(), 5); // a gap; nothing renumbered
    EXPECT_EQ(m_faces.GetSelFace(), 5);
    EXPECT_TRUE(m_faces.faceCaption(4).isEmpty());
    m_faces.SetFaceCaption(4, QStringLiteral("ignored"));
    EXPECT_EQ(m_faces.GetFaceCaptionWidth(4), 0);
    EXPECT_EQ(m_faces.faceCaption(5), QStringLiteral("Face 5"));

    // Removing the last face drops the trailing gap as well: count falls from 5 to 3, and the
    // selection moves to 3.
    m_faces.RemoveItem(5);
    EXPECT_EQ(m_faces.count(), 3);
    EXPECT_EQ(m_faces.GetSelFace(), 3);

    m_faces.RemoveItem(9); // beyond count: nothing
    EXPECT_EQ(m_faces.count(), 3);

    // Removing every face hides the frame and resets the selection to 0.
    for (int n = 1; n <= 3; ++n)
        m_faces.RemoveItem(n);
    EXPECT_EQ(m_faces.count(), 0);
    EXPECT_EQ(m_faces.GetSelFace(), 0);
    EXPECT_FALSE(frame()->isVisible());
    m_faces.RemoveItem(0); // only the selection check runs
    EXPECT_EQ(m_faces.GetSelFace(), 0);
}

TEST_F(FaceManagerTest, SizeLabelsAndThumbnailBox)
{
    addFaces(2);
    // Caption width and height show as "W: n" and "H: n". Getters for unknown faces, 3 and 0, give
    // 0.
    m_faces.SetFaceCaptionWidth(1, 350);
    m_faces.SetFaceCaptionHeight(1, 400);
    EXPECT_EQ(part<QLabel>(QStringLiteral("Lbl_Width_1"))->text(), QStringLiteral("W: 350"));
    EXPECT_EQ(part<QLabel>(QStringLiteral("Lbl_Height_1"))->text(), QStringLiteral("H: 400"));
    EXPECT_EQ(m_faces.GetFaceCaptionWidth(1), 350);
    EXPECT_EQ(m_faces.GetFaceCaptionHeight(1), 400);
    EXPECT_EQ(m_faces.GetFaceCaptionWidth(2), 0);
    EXPECT_EQ(m_faces.GetFaceCaptionWidth(3), 0);
    EXPECT_EQ(m_faces.GetFaceCaptionHeight(0), 0);

    m_faces.SetFaceImgWidth(1, 50);
    // A 50-wide picture is centred on the 100-wide tile: x = (100 − 50) / 2 = 25.
    EXPECT_EQ(picture(1)->geometry(), QRect(25, 3, 50, 100));
    m_faces.SetFaceImgHeight(1, 71); // 50 - 35.5: halves go to even
    EXPECT_EQ(picture(1)->geometry(), QRect(25, 14, 50, 71));
    // An index past the count is ignored, and its image getter gives a null image.
    m_faces.SetFaceImgWidth(7, 10); // no such face: nothing, and no crash
    EXPECT_TRUE(m_faces.GetFaceImage(7).isNull());
}

TEST_F(FaceManagerTest, MousePointerIsAppliedAndPersisted)
{
    EXPECT_EQ(m_faces.MousePointer(), 0);
    EXPECT_FALSE(m_faces.propertiesChanged());
    // Setting the pointer marks the properties changed and applies a cursor to the control.
    m_faces.setMousePointer(11); // hourglass
    EXPECT_TRUE(m_faces.propertiesChanged());
    EXPECT_EQ(m_faces.cursor().shape(), Qt::WaitCursor);

    QVariantMap bag;
    // Writing the properties clears the changed flag.
    m_faces.WriteProperties(bag);
    EXPECT_EQ(bag.value(QStringLiteral("MousePointer")).toInt(), 11);
    EXPECT_FALSE(m_faces.propertiesChanged());

    QWidget window; // the pointer is the control's own, not its window's
    // Owned by window through the Qt parent, so it is deleted with it.
    auto *restored = new RecordingFaceManager;
    restored->setParent(&window);
    restored->ReadProperties(bag);
    EXPECT_EQ(restored->MousePointer(), 11);
    EXPECT_EQ(restored->cursor().shape(), Qt::WaitCursor);
    EXPECT_FALSE(restored->propertiesChanged());

    // An empty bag resets the pointer to 0 and unsets the control's cursor.
    restored->ReadProperties(QVariantMap{}); // missing entry: the default
    EXPECT_EQ(restored->MousePointer(), 0);
    EXPECT_FALSE(restored->testAttribute(Qt::WA_SetCursor));
    // The bag still held 11 from before; writing the default removes that entry rather than
    // leaving it.
    restored->WriteProperties(bag); // the default is not stored
    EXPECT_FALSE(bag.contains(QStringLiteral("MousePointer")));
}

TEST_F(FaceManagerTest, KeysMoveTheSelectionLikeClicksAndAskForTheSelectedFacesCommands)
{
    addFaces(11);
    // Gap at face 3: Right from face 2 lands on 4, and Up steps back to 2.
    m_faces.RemoveItem(3); // a gap the keys step over
    click(2);
    EXPECT_EQ(m_faces.window()->focusWidget(), &m_faces) << "a click on a face gives the list the keys";
    EXPECT_EQ(m_faces.focusPolicy(), Qt::StrongFocus);

    std::vector<std::pair<int, int>> selects;
    QObject::connect(&m_faces, &FaceManager::FaceSelect, [&](int index, int old) { selects.emplace_back(index, old); });
    QSignalSpy edits(&m_faces, &FaceManager::FaceDblClick);
    QSignalSpy clears(&m_faces, &FaceManager::FaceClearRequested);
    QSignalSpy menus(&m_faces, &FaceManager::FaceMenuRequested);

    QTest::keyClick(&m_faces, Qt::Key_Right);
    EXPECT_EQ(m_faces.GetSelFace(), 4);
    QTest::keyClick(&m_faces, Qt::Key_Up);
    EXPECT_EQ(m_faces.GetSelFace(), 2);
    QTest::keyClick(&m_faces, Qt::Key_End);
    EXPECT_EQ(m_faces.GetSelFace(), 11);
    // Face 11's frame: tile at 12 + 10 × 115, minus the 3-pixel border.
    EXPECT_EQ(frame()->x(), 115 * 10 + 12 - 3);
    // The strip shows face 11 and its frame at the control's right edge.
    EXPECT_EQ(scrollBar()->value(), 115 * 10 + 12 + 100 + 12 - 220);
    QTest::keyClick(&m_faces, Qt::Key_Right); // already the last
    QTest::keyClick(&m_faces, Qt::Key_Home);
    EXPECT_EQ(m_faces.GetSelFace(), 1);
    EXPECT_EQ(scrollBar()->value(), 0);
    QTest::keyClick(&m_faces, Qt::Key_Left); // already the first
    EXPECT_EQ(selects, (std::vector<std::pair<int, int>>{{4, 2}, {2, 4}, {11, 2}, {1, 11}}));

    // Down steps forward like Right, from face 1 to face 2. Return and keypad Enter each ask to
    // edit face 2, and Delete asks to clear it.
    QTest::keyClick(&m_faces, Qt::Key_Down);
    QTest::keyClick(&m_faces, Qt::Key_Return);
    QTest::keyClick(&m_faces, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&m_faces, Qt::Key_Delete);
    QTest::keyClick(&m_faces, Qt::Key_Delete, Qt::ControlModifier); // not ours
    ASSERT_EQ(edits.count(), 2);
    EXPECT_EQ(edits.at(0).at(0).toInt(), 2);
    EXPECT_EQ(edits.at(1).at(0).toInt(), 2);
    ASSERT_EQ(clears.count(), 1);
    EXPECT_EQ(clears.at(0).at(0).toInt(), 2);

    // The menu key arrives as a keyboard context menu event; the right button has its own
    // way (FaceMouseUp) and must not open the menu twice.
    QContextMenuEvent mouseMenu(QContextMenuEvent::Mouse, QPoint(30, 30), m_faces.mapToGlobal(QPoint(30, 30)));
    // A mouse-reason context menu is ignored.
    QApplication::sendEvent(&m_faces, &mouseMenu);
    EXPECT_EQ(menus.count(), 0);
    QContextMenuEvent keyMenu(QContextMenuEvent::Keyboard, QPoint(0, 0), m_faces.mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(&m_faces, &keyMenu);
    ASSERT_EQ(menus.count(), 1);
    EXPECT_EQ(menus.at(0).at(0).toInt(), 2);
    // The keyboard menu is placed at the middle of the selected tile, (50, 50) in its coordinates,
    // mapped to the screen.
    EXPECT_EQ(menus.at(0).at(1).toPoint(), tile(2)->mapToGlobal(QPoint(50, 50)));
}

TEST_F(FaceManagerTest, TheWheelScrollsTheStripAFacePerNotchAndLetsGoAtTheEnds)
{
    addFaces(11); // range 0..1100
    // The window system's wheel events rise from a tile to the control; sent events do
    // not, so they go to the control itself.
    auto wheel = [&](QWidget *over, QPoint turn) {
        // A zero pixel delta and the given angle delta, with no scroll phase and no inverted
        // direction.
        QWheelEvent event(QPointF(20, 20), over->mapToGlobal(QPointF(20, 20)), QPoint(), turn, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
        return event.isAccepted();
    };
    auto *strip = part(QStringLiteral("Pic_Strip"));

    // At value 0, turning up cannot scroll, so the event is left unaccepted.
    EXPECT_FALSE(wheel(&m_faces, QPoint(0, 120))) << "at the start the panel around may scroll instead";
    EXPECT_EQ(scrollBar()->value(), 0);
    // A notch down, a delta of −120, scrolls 120 pixels right.
    EXPECT_TRUE(wheel(&m_faces, QPoint(0, -120)));
    EXPECT_EQ(scrollBar()->value(), 120);
    EXPECT_EQ(strip->x(), -120);
    EXPECT_TRUE(wheel(&m_faces, QPoint(-120, 0))); // a sideways wheel the same way
    EXPECT_EQ(scrollBar()->value(), 240);
    // A fine wheel: two half notches make one.
    wheel(&m_faces, QPoint(0, -60));
    wheel(&m_faces, QPoint(0, -60));
    EXPECT_EQ(scrollBar()->value(), 360);
    // 360 + 10 × 120 would pass 1100, so the value stops at the maximum, and a further notch down
    // is refused.
    for (int i = 0; i < 10; ++i)
        wheel(&m_faces, QPoint(0, -120));
    EXPECT_EQ(scrollBar()->value(), 1100);
    EXPECT_FALSE(wheel(&m_faces, QPoint(0, -120)));
}

TEST_F(FaceManagerTest, FilesDroppedFromAFileManagerAreOfferedForThatFace)
{
    addFaces(3);
    QTemporaryDir folder;
    // The file is never created, so the choice below does not depend on the file existing.
    const QString file = folder.filePath(QStringLiteral("cover.png"));
    QSignalSpy files(&m_faces, &FaceManager::FaceFileDropped);
    QSignalSpy copies(&m_faces, &FaceManager::FaceDragDrop);

    QMimeData fromFileManager;
    // The list mixes a remote URL, a folder, the chosen file and a second file. The pick skips the
    // first two and takes cover.png.
    fromFileManager.setUrls({QUrl(QStringLiteral("https://example.org/a.png")), QUrl::fromLocalFile(folder.path()),
                             QUrl::fromLocalFile(file), QUrl::fromLocalFile(folder.filePath(QStringLiteral("b.png")))});
    EXPECT_TRUE(dropOn(tile(3), &fromFileManager));
    ASSERT_EQ(files.count(), 1);
    EXPECT_EQ(files.at(0).at(0).toInt(), 3);
    EXPECT_EQ(files.at(0).at(1).toString(), file); // the first local file, not a folder
    // A file drop does not select the face or emit FaceDragDrop; it only reports the face and
    // path.
    EXPECT_EQ(m_faces.GetSelFace(), 1);
    EXPECT_EQ(copies.count(), 0);
    EXPECT_TRUE(m_faces.GetFaceImage(3).isNull()) << "reading the file is the commands' job";

    QMimeData nothingToShow;
    nothingToShow.setUrls({QUrl(QStringLiteral("https://example.org/a.png")), QUrl::fromLocalFile(folder.path())});
    // With no local file among the URLs, the drop is refused at enter and nothing is emitted.
    EXPECT_FALSE(dropOn(picture(2), &nothingToShow));
    EXPECT_EQ(files.count(), 1);
}
