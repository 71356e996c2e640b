// Face commands with image documents, in the real main window: updating a face from the
// active document, editing a face in a document, and the offer to update a face when the
// user leaves it.
#include "MainWindowFixture.h"

#include "app/DocumentWorkspace.h"
#include "app/FaceCommands.h"
#include "editor/ImageDocument.h"
#include "editor/widgets/frmImage.h"
#include "faces/FaceHistory.h"
#include "support/TestPictures.h"

#include <QAction>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

namespace {

class FaceDocumentsTest : public FaceWindowFixture {
protected:
    void SetUp() override
    {
        FaceWindowFixture::SetUp();
        documents = &window->documents();
        documents->setNewImageDialog([this](QSize asked) -> std::optional<DocumentWorkspace::NewImageChoice> {
            dialogSizes << asked;
            if (!acceptNewImage)
                return std::nullopt;
            return DocumentWorkspace::NewImageChoice{asked, Qt::yellow};
        });
    }

    void click(const char *name) { QTest::mouseClick(find<QPushButton>(QString::fromLatin1(name)), Qt::LeftButton); }

    // A user's edit: one pixel of the background painted and recorded.
    static void edit(ImageDocument &document, QColor colour = Qt::red)
    {
        document.editBackground().setPixelColor(0, 0, colour);
        document.backgroundChanged(QRect(0, 0, 1, 1));
        document.Backup();
    }

    void selectFace(int n) { QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("Img_Face_%1").arg(n)), Qt::LeftButton, {}, QPoint(5, 5)); }

    DocumentWorkspace *documents = nullptr;
    QList<QSize> dialogSizes;
    bool acceptNewImage = true;
};

} // namespace

TEST_F(FaceDocumentsTest, UpdateFaceTakesTheFlattenedDocumentNamesTheFaceAndTagsTheDocument)
{
    // No document: nothing happens, not even a history entry.
    click("Cmd_UpdateFace");
    EXPECT_TRUE(faces->GetFaceImage(1).isNull());
    EXPECT_EQ(window->history().HistoryPosition(), 1);

    struct Case {
        const char *file; // empty: an untitled document
        int tempFormat;   // -1: the setting is missing
        const char *name;
    };
    const Case cases[] = {
        {"", -1, "Face2.png"},     {"", 0, "Face2.bmp"},           {"", 1, "Face2.jpg"}, {"", 2, "Face2.gif"},
        {"front.PNG", 1, "Face2.PNG"}, {"nodot", 2, "Face2.gif"},
    };
    int position = 1;
    selectFace(2);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.tempFormat));
        if (c.tempFormat < 0)
            QSettings(QStringLiteral("Vantrel"), QStringLiteral("Vantrel")).remove(QStringLiteral("Settings/DefaultTempFormat"));
        else
            settings.writeInt(SettingKeys::DefaultTempFormat, c.tempFormat);
        frmImage *image = nullptr;
        if (*c.file) {
            const QString path = root.filePath(QString::fromLatin1(c.file));
            ASSERT_TRUE(solidPicture(30, 20, Qt::green).save(path, "PNG"));
            image = documents->openFile(path);
        } else {
            image = documents->newImage(QSize(30, 20), Qt::white);
        }
        ASSERT_NE(image, nullptr);
        edit(image->document(), Qt::blue);
        ASSERT_TRUE(image->document().FaceChanged());

        click("Cmd_UpdateFace");
        EXPECT_EQ(window->pictureNames()[2], QString::fromLatin1(c.name));
        EXPECT_EQ(faces->GetFaceImage(2).size(), QSize(30, 20));
        EXPECT_EQ(window->faceSlots().picture(2).pixelColor(0, 0), QColor(Qt::blue));
        EXPECT_EQ(image->document().Tag(), QStringLiteral("0-2"));
        EXPECT_FALSE(image->document().FaceChanged());
        EXPECT_TRUE(workTexture(2));
        EXPECT_EQ(window->history().HistoryPosition(), ++position);
        EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(FaceDocumentsTest, EditFaceOpensOneDocumentPerFaceFromItsPictureOrANewImageOfItsSize)
{
    // An empty face asks for a new image of its recommended size; cancelled, nothing opens.
    const QSize recommended(faces->GetFaceCaptionWidth(1), faces->GetFaceCaptionHeight(1));
    ASSERT_EQ(recommended, QSize(350, 400));
    acceptNewImage = false;
    click("Cmd_EditFace");
    ASSERT_EQ(dialogSizes, QList<QSize>{recommended});
    EXPECT_EQ(documents->ImageCount(), 0);

    acceptNewImage = true;
    click("Cmd_EditFace");
    ASSERT_EQ(documents->ImageCount(), 1);
    frmImage *first = documents->activeDocument();
    EXPECT_EQ(first->document().size(), recommended);
    EXPECT_EQ(first->document().Tag(), QStringLiteral("0-1"));
    EXPECT_TRUE(first->document().AFCurfile().isEmpty());
    EXPECT_EQ(first->document().historyCount(), 1);

    // A face with a picture opens in a new document showing it.
    window->faceSlots().setFace(2, solidPicture(40, 50, Qt::magenta), QStringLiteral("Face2.png"));
    selectFace(2);
    // Double-click, the face menu and the button are all Edit face.
    QTest::mouseDClick(window->findChild<QWidget *>(QStringLiteral("Img_Face_2")), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(documents->ImageCount(), 2);
    frmImage *second = documents->activeDocument();
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Image  2"));
    EXPECT_EQ(second->document().Tag(), QStringLiteral("0-2"));
    EXPECT_EQ(second->document().PicMerge().pixelColor(3, 3), QColor(Qt::magenta));
    EXPECT_EQ(second->document().size(), QSize(40, 50));
    EXPECT_FALSE(second->document().FaceChanged());
    EXPECT_TRUE(second->document().AFCurfile().isEmpty());

    // Edit again: the face's document comes to the front, nothing new opens.
    selectFace(1);
    window->faceCommands().faceMenu().findChild<QAction *>(QStringLiteral("mnuEditFace"))->trigger();
    EXPECT_EQ(documents->ImageCount(), 2);
    EXPECT_EQ(documents->activeDocument(), first);
    EXPECT_EQ(dialogSizes.size(), 2);

    // Another model: the old model's document is not that face's any more.
    chooseModel(2);
    selectFace(1);
    click("Cmd_EditFace");
    EXPECT_EQ(dialogSizes.size(), 3);
    EXPECT_EQ(documents->ImageCount(), 3);
    EXPECT_EQ(documents->activeDocument()->document().Tag(), QStringLiteral("2-1"));
}

TEST_F(FaceDocumentsTest, LeavingAFaceWhoseDocumentChangedOffersToUpdateIt)
{
    frmImage *image = documents->newImage(QSize(30, 20), Qt::white);
    selectFace(1);
    click("Cmd_UpdateFace");
    ASSERT_EQ(image->document().Tag(), QStringLiteral("0-1"));
    const int afterUpdate = window->history().HistoryPosition();

    // Unchanged: no question.
    selectFace(2);
    EXPECT_TRUE(prompts.messages.isEmpty());

    // Changed, the document tagged for the face being left: asked; No leaves it changed,
    // so the question comes again; Yes updates the face left, not the one selected.
    selectFace(1);
    edit(image->document(), Qt::blue);
    prompts.answers = {PromptAnswer::No, PromptAnswer::Yes};
    selectFace(2);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Do you want to update current face?"));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Question);
    EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::YesNo);
    EXPECT_TRUE(image->document().FaceChanged());
    EXPECT_EQ(window->history().HistoryPosition(), afterUpdate);
    EXPECT_EQ(faces->GetSelFace(), 2);

    // The document is tagged for face 1; leaving face 2 does not concern it.
    selectFace(1);
    EXPECT_EQ(prompts.messages.size(), 1);
    selectFace(2);
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_FALSE(image->document().FaceChanged());
    EXPECT_EQ(window->faceSlots().picture(1).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(window->faceSlots().picture(2).isNull());
    EXPECT_EQ(window->history().HistoryPosition(), afterUpdate + 1);

    // "Update faces without prompting": its own face is updated silently...
    find<QCheckBox>(QStringLiteral("Chk_Prompt"))->setChecked(true);
    selectFace(1);
    edit(image->document(), Qt::green);
    selectFace(2);
    EXPECT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(window->faceSlots().picture(1).pixelColor(0, 0), QColor(Qt::green));

    // ...but an untagged document with edits always asks.
    frmImage *untagged = documents->newImage(QSize(10, 10), Qt::white);
    edit(untagged->document());
    selectFace(1);
    ASSERT_EQ(prompts.messages.size(), 3); // answered No (the queue is empty)
    EXPECT_TRUE(untagged->document().Tag().isEmpty());
}

TEST_F(FaceDocumentsTest, DoubleClickOrEnterOnAFaceEditsIt)
{
    acceptNewImage = false;
    // A user's double-click begins with a click, which selects the face.
    QWidget *spine = window->findChild<QWidget *>(QStringLiteral("Img_Face_2"));
    QTest::mouseClick(spine, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(spine, Qt::LeftButton, {}, QPoint(5, 5));
    const QSize spineSize(faces->GetFaceCaptionWidth(2), faces->GetFaceCaptionHeight(2));
    ASSERT_EQ(dialogSizes, QList<QSize>{spineSize});

    // Enter on face 1, reached with the arrow key.
    QTest::keyClick(faces, Qt::Key_Left);
    ASSERT_EQ(faces->GetSelFace(), 1);
    QTest::keyClick(faces, Qt::Key_Return);
    ASSERT_EQ(dialogSizes.size(), 2);
    EXPECT_EQ(dialogSizes[1], QSize(350, 400));
    EXPECT_EQ(documents->ImageCount(), 0);
    EXPECT_TRUE(prompts.fileRequests.isEmpty());
}
