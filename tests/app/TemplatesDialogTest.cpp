// The templates dialog in the real main window: saving the faces under a name, putting
// a template back on the faces (pictures, work textures, names, model textures and
// history), overwriting, deleting, the preview and the dialog's messages.
#include "MainWindowFixture.h"
#include "app/frmMain.h"
#include "base/AppPaths.h"
#include "base/Settings.h"
#include "faces/FaceHistory.h"
#include "faces/TemplateActions.h"
#include "faces/TemplateLibrary.h"
#include "faces/widgets/FaceManager.h"
#include "faces/widgets/frmTemplates.h"
#include "app/FaceCommands.h"
#include "app/FacePanel.h"
#include "scene/CoverScene.h"
#include "support/FullFileSystem.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class TemplatesDialogTest : public FaceWindowFixture {
protected:
    QString libraryPath() const { return paths->templatesFolder() + QStringLiteral("/Templates.tpl"); }

    // Loads a picture file of the given size and colour into face n, as the user does.
    void loadFace(int n, const QString &fileName, QColor colour, QSize size = {40, 50})
    {
        const QString path = root.filePath(fileName);
        ASSERT_TRUE(solidPicture(size.width(), size.height(), colour).save(path));
        QTest::mouseClick(faces->findChild<QWidget *>(QStringLiteral("Img_Face_%1").arg(n)), Qt::LeftButton);
        ASSERT_EQ(faces->GetSelFace(), n);
        prompts.fileAnswers.push_back({true, path, 1});
        window->faceCommands().LoadFaceFromDisk();
        ASSERT_FALSE(faces->GetFaceImage(n).isNull());
    }

    void clearFace(int n)
    {
        QTest::mouseClick(faces->findChild<QWidget *>(QStringLiteral("Img_Face_%1").arg(n)), Qt::LeftButton);
        QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("Cmd_ClearFace")), Qt::LeftButton);
    }

    void selectModel(int model)
    {
        QComboBox &models = window->facePanel().models();
        models.setCurrentIndex(model);
        Q_EMIT models.activated(model);
    }

    // Opens the dialog through its face panel button, "Cmd_LoadTemplate" or "Cmd_Generate".
    frmTemplates *open(const char *button)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window->findChild<frmTemplates *>(), nullptr) << "a templates dialog is still open";
        QTest::mouseClick(window->findChild<QWidget *>(QString::fromLatin1(button)), Qt::LeftButton);
        auto *dialog = window->findChild<frmTemplates *>();
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        }
        return dialog;
    }

    template <typename T> static T *part(frmTemplates *dialog, const char *name)
    {
        auto *widget = dialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static void clickItem(frmTemplates *dialog, int row, Qt::KeyboardModifiers modifiers = {})
    {
        auto *list = part<QListWidget>(dialog, "Lst_Templates");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
    }

    static QStringList listed(frmTemplates *dialog)
    {
        QStringList names;
        auto *list = part<QListWidget>(dialog, "Lst_Templates");
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

    void saveAs(const QString &name)
    {
        frmTemplates *dialog = open("Cmd_Generate");
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(part<QLineEdit>(dialog, "Txt_Name"), name);
        QTest::mouseClick(part<QPushButton>(dialog, "Cmd_Save"), Qt::LeftButton);
        ASSERT_FALSE(dialog->isVisible()) << "saving " << name.toStdString() << " kept the dialog open";
    }

    QStringList indexNames() const
    {
        QStringList names;
        for (const TemplateIndexEntry &entry : window->templates().index())
            names << entry.name;
        return names;
    }
};

QColor centreColour(const QImage &picture)
{
    return averageColour(picture, QRect(picture.width() / 4, picture.height() / 4, picture.width() / 2, picture.height() / 2));
}

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}

} // namespace

TEST_F(TemplatesDialogTest, SavedFacesComeBackOnTheFacesWithTexturesNamesAndOneHistoryEntry)
{
    ASSERT_EQ(faces->count(), 2);
    loadFace(1, QStringLiteral("front.png"), Qt::red);
    loadFace(2, QStringLiteral("spine.jpg"), Qt::blue, {30, 60});

    frmTemplates *dialog = open("Cmd_Generate");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Templates"));
    EXPECT_EQ(part<QPushButton>(dialog, "Cmd_Save")->text(), QStringLiteral("&Save"));
    EXPECT_EQ(part<QPushButton>(dialog, "Cmd_Save")->toolTip(), QStringLiteral("Save selected template."));
    EXPECT_TRUE(part<QLineEdit>(dialog, "Txt_Name")->isEnabled());
    EXPECT_EQ(part<QLineEdit>(dialog, "Txt_Name")->maxLength(), 50);
    EXPECT_TRUE(listed(dialog).isEmpty());
    QTest::keyClicks(part<QLineEdit>(dialog, "Txt_Name"), QStringLiteral("Box"));
    QTest::mouseClick(part<QPushButton>(dialog, "Cmd_Save"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(QFile::exists(libraryPath()));
    EXPECT_EQ(indexNames(), QStringList{QStringLiteral("Box")});
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();

    clearFace(1);
    clearFace(2);
    ASSERT_TRUE(faces->GetFaceImage(1).isNull());
    ASSERT_FALSE(workTexture(2));
    const int before = window->history().HistoryPosition();

    dialog = open("Cmd_LoadTemplate");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(part<QPushButton>(dialog, "Cmd_Save")->text(), QStringLiteral("&Select"));
    EXPECT_EQ(part<QPushButton>(dialog, "Cmd_Save")->toolTip(), QStringLiteral("Assign selected template."));
    EXPECT_FALSE(part<QLineEdit>(dialog, "Txt_Name")->isEnabled());
    EXPECT_EQ(listed(dialog), QStringList{QStringLiteral("Box")});
    clickItem(dialog, 0);
    EXPECT_EQ(part<QLineEdit>(dialog, "Txt_Name")->text(), QStringLiteral("Box")); // shown though disabled
    QTest::mouseClick(part<QPushButton>(dialog, "Cmd_Save"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());

    EXPECT_EQ(faces->GetFaceImage(1).size(), QSize(40, 50));
    EXPECT_TRUE(near(centreColour(faces->GetFaceImage(1)), Qt::red));
    EXPECT_EQ(faces->GetFaceImage(2).size(), QSize(30, 60));
    EXPECT_TRUE(near(centreColour(faces->GetFaceImage(2)), Qt::blue));
    EXPECT_EQ(window->pictureNames()[1], QStringLiteral("Face1.png"));
    EXPECT_EQ(window->pictureNames()[2], QStringLiteral("Face2.jpg"));
    for (int face : {1, 2}) {
        EXPECT_TRUE(workTexture(face)) << face;
        EXPECT_NE(faceTexture(face), 0u) << face;
    }
    EXPECT_EQ(window->history().HistoryPosition(), before + 1);
    EXPECT_EQ(window->history().item(1, before + 1).PictureName, QStringLiteral("Face1.png"));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();

    // The history entry is a real one: stepping back empties the faces again.
    QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("Cmd_TemplateUndo")), Qt::LeftButton);
    EXPECT_TRUE(faces->GetFaceImage(1).isNull());
    EXPECT_FALSE(workTexture(1));
}

TEST_F(TemplatesDialogTest, OverwritingAsksAndNoLeavesTheLibraryAlone)
{
    loadFace(1, QStringLiteral("a.png"), Qt::red);
    saveAs(QStringLiteral("Box"));
    saveAs(QStringLiteral("Other"));
    QFile file(libraryPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    file.close();
    loadFace(1, QStringLiteral("b.png"), Qt::green, {20, 20});

    frmTemplates *dialog = open("Cmd_Generate");
    ASSERT_NE(dialog, nullptr);
    clickItem(dialog, 0);
    EXPECT_EQ(part<QLineEdit>(dialog, "Txt_Name")->text(), QStringLiteral("Box"));
    prompts.answers.push_back(PromptAnswer::No);
    QTest::mouseClick(part<QPushButton>(dialog, "Cmd_Save"), Qt::LeftButton);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Overwrite existing template?."));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Question);
    EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::YesNo);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), original);
    file.close();

    prompts.answers.push_back(PromptAnswer::Yes);
    QTest::mouseClick(part<QPushButton>(dialog, "Cmd_Save"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    // Replaced in place, the later template still follows it.
    EXPECT_EQ(indexNames(), (QStringList{QStringLiteral("Box"), QStringLiteral("Other")}));
    const std::optional<TemplateRecord> box = window->templates().readRecord(0);
    ASSERT_TRUE(box);
    const QImage stored = pictureOfTemplateFace(box->face(1), paths->workFolder());
    EXPECT_EQ(stored.size(), QSize(20, 20));
    ASSERT_TRUE(window->templates().readRecord(1));
    EXPECT_EQ(pictureOfTemplateFace(window->templates().readRecord(1)->face(1), paths->workFolder()).size(), QSize(40, 50));
}

TEST_F(TemplatesDialogTest, NamesDifferingInLetterCaseAreTwoTemplates)
{
    loadFace(1, QStringLiteral("a.png"), Qt::red);
    saveAs(QStringLiteral("Box"));
    saveAs(QStringLiteral("box"));
    EXPECT_EQ(indexNames(), (QStringList{QStringLiteral("Box"), QStringLiteral("box")}));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(TemplatesDialogTest, RefusalsKeepTheDialogOpenWithTheirMessages)
{
    loadFace(1, QStringLiteral("a.png"), Qt::red);
    saveAs(QStringLiteral("Box"));

    frmTemplates *dialog = open("Cmd_Generate");
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(part<QPushButton>(dialog, "Cmd_Save"), Qt::LeftButton); // no name
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Please type a template name to continue. Otherwise press cancel."));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(dialog->isVisible());

    // Delete: offered only with a template clicked; the question first; No stops.
    auto *remove = part<QPushButton>(dialog, "Cmd_Delete");
    EXPECT_FALSE(remove->isEnabled());
    clickItem(dialog, 0);
    EXPECT_TRUE(remove->isEnabled());
    prompts.answers.push_back(PromptAnswer::No);
    QTest::mouseClick(part<QPushButton>(dialog, "Cmd_Delete"), Qt::LeftButton);
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[1].text, QStringLiteral("Do you want to delete selected template(s)?"));
    EXPECT_EQ(prompts.messages[1].icon, PromptIcon::Question);
    EXPECT_EQ(indexNames(), QStringList{QStringLiteral("Box")});

    // Typing in the name box drops the current item (the selection mark stays), so a
    // delete now has no current item to go by.
    QTest::keyClicks(part<QLineEdit>(dialog, "Txt_Name"), QStringLiteral("x"));
    auto *list = part<QListWidget>(dialog, "Lst_Templates");
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_FALSE(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(prompts.messages.size(), 2); // no question that could only end in a refusal
    EXPECT_EQ(indexNames(), QStringList{QStringLiteral("Box")});
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(part<QPushButton>(dialog, "Command2"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());

    // Select mode without a current item: the button does nothing at all.
    dialog = open("Cmd_LoadTemplate");
    ASSERT_NE(dialog, nullptr);
    const int history = window->history().HistoryPosition();
    QTest::mouseClick(part<QPushButton>(dialog, "Cmd_Save"), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(window->history().HistoryPosition(), history);
}

TEST_F(TemplatesDialogTest, DeletingSeveralAtOnceThenTheLastDeletesTheFile)
{
    loadFace(1, QStringLiteral("a.png"), Qt::red);
    for (const char *name : {"A", "B", "C"})
        saveAs(QString::fromLatin1(name));

    frmTemplates *dialog = open("Cmd_Generate");
    ASSERT_NE(dialog, nullptr);
    clickItem(dialog, 0);
    clickItem(dialog, 2, Qt::ControlModifier);
    prompts.answers.push_back(PromptAnswer::Yes);
    QTest::mouseClick(part<QPushButton>(dialog, "Cmd_Delete"), Qt::LeftButton);
    EXPECT_EQ(listed(dialog), QStringList{QStringLiteral("B")});
    EXPECT_EQ(indexNames(), QStringList{QStringLiteral("B")});
    EXPECT_TRUE(dialog->isVisible());

    EXPECT_FALSE(part<QPushButton>(dialog, "Cmd_Delete")->isEnabled()); // the refilled list has no current item
    clickItem(dialog, 0);
    prompts.answers.push_back(PromptAnswer::Yes);
    QTest::mouseClick(part<QPushButton>(dialog, "Cmd_Delete"), Qt::LeftButton);
    EXPECT_TRUE(listed(dialog).isEmpty());
    EXPECT_FALSE(part<QPushButton>(dialog, "Cmd_Delete")->isEnabled());
    EXPECT_FALSE(QFile::exists(libraryPath()));
    EXPECT_EQ(prompts.messages.size(), 2); // the two questions only
}

TEST_F(TemplatesDialogTest, PreviewScrollsWhenLargerAndStartsAtTheOriginForEachTemplate)
{
    const int areaW = frmTemplates::kPreviewWidth;
    const int areaH = frmTemplates::kPreviewHeight;
    loadFace(1, QStringLiteral("big.png"), Qt::red, {areaW + 160, areaH + 100});
    saveAs(QStringLiteral("Big"));
    loadFace(1, QStringLiteral("small.png"), Qt::red, {50, 40});
    saveAs(QStringLiteral("Small"));
    clearFace(1);
    loadFace(2, QStringLiteral("spine.png"), Qt::red);
    saveAs(QStringLiteral("NoFront"));

    frmTemplates *dialog = open("Cmd_LoadTemplate");
    ASSERT_NE(dialog, nullptr);
    auto *preview = part<QLabel>(dialog, "Pic_Preview");
    auto *h = part<QScrollBar>(dialog, "HScroll1");
    auto *v = part<QScrollBar>(dialog, "VScroll1");
    EXPECT_FALSE(preview->isVisible());

    clickItem(dialog, 0);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->geometry(), QRect(0, 0, areaW + 160, areaH + 100));
    EXPECT_TRUE(h->isEnabled());
    EXPECT_TRUE(v->isEnabled());
    EXPECT_EQ(h->minimum(), -160);
    EXPECT_EQ(v->minimum(), -100);
    EXPECT_EQ(h->value(), 0);
    h->setValue(-70);
    v->setValue(-100);
    EXPECT_EQ(preview->pos(), QPoint(-70, -100));

    clickItem(dialog, 1);
    EXPECT_EQ(preview->geometry(), QRect(0, 0, 50, 40));
    EXPECT_FALSE(h->isEnabled());
    EXPECT_FALSE(v->isEnabled());

    clickItem(dialog, 2);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(part<QLineEdit>(dialog, "Txt_Name")->text(), QStringLiteral("NoFront"));
    // The preview file is gone again.
    EXPECT_FALSE(QFile::exists(paths->workFile(QStringLiteral("TmpBmp.tmp"))));
}

TEST_F(TemplatesDialogTest, DoubleClickAssignsAndAssignFillsOnlyTheCurrentModelsFaces)
{
    selectModel(8);
    ASSERT_EQ(faces->count(), 11);
    loadFace(1, QStringLiteral("one.png"), Qt::red);
    loadFace(3, QStringLiteral("three.png"), Qt::green);
    saveAs(QStringLiteral("Set"));
    ASSERT_TRUE(workTexture(3));

    selectModel(0);
    ASSERT_EQ(faces->count(), 2);
    ASSERT_EQ(indexNames(), QStringList{QStringLiteral("Set")}); // re-read by the model selection
    loadFace(2, QStringLiteral("two.png"), Qt::blue);

    frmTemplates *dialog = open("Cmd_LoadTemplate");
    ASSERT_NE(dialog, nullptr);
    auto *list = part<QListWidget>(dialog, "Lst_Templates");
    clickItem(dialog, 0); // a double click starts with a click
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_FALSE(dialog->isVisible());

    EXPECT_TRUE(near(centreColour(faces->GetFaceImage(1)), Qt::red));
    // The template's face 2 is empty: the slot is emptied with its work texture.
    EXPECT_TRUE(faces->GetFaceImage(2).isNull());
    EXPECT_TRUE(window->pictureNames()[2].isEmpty());
    EXPECT_FALSE(workTexture(2));
    EXPECT_EQ(faceTexture(2), 0u);
    // Face 3 is beyond this model's faces: not put back, its old work texture is gone.
    EXPECT_FALSE(workTexture(3));
    EXPECT_TRUE(window->pictureNames()[3].isEmpty());
}

TEST_F(TemplatesDialogTest, ModelSelectionReadsALibraryWrittenMeanwhile)
{
    EXPECT_TRUE(window->templates().index().isEmpty());
    TemplateLibrary other(libraryPath(), paths->workFolder());
    TemplateRecord record;
    record.name = QStringLiteral("From elsewhere");
    ASSERT_TRUE(other.store(record, std::nullopt));
    EXPECT_TRUE(window->templates().index().isEmpty());
    selectModel(1);
    EXPECT_EQ(indexNames(), QStringList{QStringLiteral("From elsewhere")});
}


TEST_F(TemplatesDialogTest, JpegFacesAreStoredWithTheQualityOfTheSettings)
{
    QImage noise(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 37) % 256, (y * 91) % 256, (x * y) % 256));
    const QString path = root.filePath(QStringLiteral("noise.jpg"));
    ASSERT_TRUE(noise.save(path, "JPG", 100));
    prompts.fileAnswers.push_back({true, path, 1});
    window->faceCommands().LoadFaceFromDisk();
    ASSERT_EQ(window->pictureNames()[1], QStringLiteral("Face1.jpg"));

    settings.writeInt(SettingKeys::DefaultSaveFileJPGCompression, 5);
    saveAs(QStringLiteral("Low"));
    settings.writeInt(SettingKeys::DefaultSaveFileJPGCompression, 100);
    saveAs(QStringLiteral("High"));
    const std::optional<TemplateRecord> low = window->templates().readRecord(0);
    const std::optional<TemplateRecord> high = window->templates().readRecord(1);
    ASSERT_TRUE(low && high);
    EXPECT_TRUE(low->face(1).bytes.startsWith("\xFF\xD8")); // a JPEG file
    EXPECT_LT(low->face(1).bytes.size() * 2, high->face(1).bytes.size());
}

// The save path in the program: on a full disk the user is told the system's reason,
// the dialog stays open and the library is byte for byte as it was.
TEST_F(TemplatesDialogTest, ASaveOnAFullDiskSaysWhyAndKeepsTheLibrary)
{
    FullFileSystem disk(1 << 20);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    settings.writeText(SettingKeys::DefaultTempFolder, disk.path());
    selectModel(0); // the library is looked up again
    const QString library = disk.path() + QStringLiteral("/Templates.tpl");
    ASSERT_EQ(window->templates().path(), library);
    loadFace(1, QStringLiteral("a.png"), Qt::red);
    saveAs(QStringLiteral("Box"));
    QFile file(library);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // A face far larger than what is left of the library's last block.
    const QString noise = root.filePath(QStringLiteral("noise.png"));
    ASSERT_TRUE(noisePicture(120, 120, 7).save(noise));
    prompts.fileAnswers.push_back({true, noise, 1});
    window->faceCommands().LoadFaceFromDisk();
    disk.fillUp();

    for (const QString &name : {QStringLiteral("Box"), QStringLiteral("New")}) { // overwrite, then a new one
        frmTemplates *dialog = open("Cmd_Generate");
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(part<QLineEdit>(dialog, "Txt_Name"), name);
        if (name == QStringLiteral("Box"))
            prompts.answers.push_back(PromptAnswer::Yes);
        QTest::mouseClick(part<QPushButton>(dialog, "Cmd_Save"), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible()) << name.toStdString();
        ASSERT_FALSE(prompts.messages.isEmpty());
        EXPECT_EQ(prompts.messages.last().icon, PromptIcon::Critical);
        EXPECT_TRUE(prompts.messages.last().text.contains(QStringLiteral("No space left on device")))
            << prompts.messages.last().text.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << name.toStdString();
        file.close();
        EXPECT_EQ(listed(dialog), QStringList{QStringLiteral("Box")});
        QTest::mouseClick(part<QPushButton>(dialog, "Command2"), Qt::LeftButton);
    }
}

// Another program holds the library: the save gives up with a message instead of
// waiting for ever, and the busy pointer shown meanwhile is gone again.
TEST_F(TemplatesDialogTest, ASaveWhileAnotherProgramHoldsTheLibraryGivesUpWithAMessage)
{
    loadFace(1, QStringLiteral("a.png"), Qt::red);
    saveAs(QStringLiteral("Box"));
    const int held = ::open(QFile::encodeName(window->templates().lockPath()).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    window->templates().setLockTimeout(std::chrono::milliseconds(50));

    frmTemplates *dialog = open("Cmd_Generate");
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(part<QLineEdit>(dialog, "Txt_Name"), QStringLiteral("New"));
    QTest::mouseClick(part<QPushButton>(dialog, "Cmd_Save"), Qt::LeftButton);
    ::close(held);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("another program"))) << prompts.messages[0].text.toStdString();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(indexNames(), QStringList{QStringLiteral("Box")});
}
