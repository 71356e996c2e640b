// "Book from print cover...": the dialog's report on a painted wrap, and the window
// taking the wrap onto a book model's faces and scale.
#include "MainWindowFixture.h"
#include "support/WrapPicture.h"

#include "app/PrintWrapDialog.h"
#include "scene/panel/frm3DPanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

using namespace wrapfixture;

class PrintWrapDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString save(const QImage &picture, const char *name) const
    {
        const QString path = folder.path() + QLatin1Char('/') + QLatin1String(name);
        EXPECT_TRUE(picture.save(path));
        return path;
    }
    QTemporaryDir folder;
    ScriptedPrompts prompts;
    SettingsStore settings;
};

} // namespace

TEST_F(PrintWrapDialogTest, ReportsTheWrapAndRefusesOnlyWhatCannotBeABook)
{
    PrintWrapDialog dialog(prompts, settings, 0);
    auto *report = dialog.findChild<QLabel *>(QStringLiteral("Lbl_WrapReport"));
    QPushButton *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    ASSERT_TRUE(report && ok);
    EXPECT_FALSE(ok->isEnabled()) << "no wrap chosen yet";
    EXPECT_EQ(dialog.model()->caption, QStringLiteral("Book Cover")) << "a box is not a book";

    dialog.loadWrap(save(wrapPicture(135), "exact.png"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(report->text().contains(QLatin1String("Spine 0.4504 in at 300 DPI"))) << report->text().toStdString();
    EXPECT_FALSE(report->text().contains(QLatin1String("Warning"))) << report->text().toStdString();

    dialog.loadWrap(save(wrapPicture(25), "narrow.png"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(report->text().contains(QLatin1String("expected 3810 px"))) << report->text().toStdString();

    auto *trim = dialog.findChild<QComboBox *>(QStringLiteral("Cmb_Trim"));
    trim->setCurrentText(QStringLiteral("8 x 10 in"));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(report->text().contains(QLatin1String("too narrow"))) << report->text().toStdString();
    trim->setCurrentText(QStringLiteral("152 x 229 mm"));
    EXPECT_TRUE(ok->isEnabled()) << report->text().toStdString();

    dialog.loadWrap(folder.path() + QStringLiteral("/missing.png"));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(report->text().startsWith(QLatin1String("The picture cannot be read"))) << report->text().toStdString();
}

TEST_F(FaceWindowFixture, BookFromPrintCoverFillsTheFacesAndSetsTheProportions)
{
    const QString wrap = root.path() + QStringLiteral("/wrap.png");
    ASSERT_TRUE(wrapPicture(135).save(wrap));
    auto *action = find<QAction>(QStringLiteral("mnuBookFromPrintCover"));
    ASSERT_NE(action, nullptr);
    // Reachable from the File menu (the face menu holds the same action).
    const auto *file = window->findChild<QMenu *>(QStringLiteral("mnuFile"));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->actions().contains(action));

    prompts.fileAnswers.push_back({true, wrap, 1});
    bool driven = false;
    QTimer::singleShot(0, window.get(), [&] {
        auto *dialog = qobject_cast<PrintWrapDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Cmd_BrowseWrap")), Qt::LeftButton);
        auto *models = dialog->findChild<QComboBox *>(QStringLiteral("Cmb_BookModel"));
        models->setCurrentIndex(models->findText(QStringLiteral("Thin Book")));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        driven = true;
    });
    action->trigger();
    ASSERT_TRUE(driven);

    const CoverModel &thinBook = *findCoverModel(QStringLiteral("Thin Book"));
    EXPECT_EQ(window->scene().settings().CurrentModel, thinBook.id);
    EXPECT_EQ(find<QComboBox>(QStringLiteral("Cmb_Models"))->currentIndex(), thinBook.id);
    const FaceSlots &faceSlots = window->faceSlots();
    EXPECT_EQ(pixelsOtherThan(faceSlots.picture(1), kFront), 0);
    EXPECT_EQ(pixelsOtherThan(faceSlots.picture(2), kSpine), 0);
    EXPECT_TRUE(workTexture(1) && workTexture(2));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();

    // Thin Book's mesh is 100 x 100 x 5 before scaling.
    const SceneSettings &settings = window->scene().settings();
    EXPECT_NEAR(settings.ScaleX, 6.0 / 9.0, 1e-4);
    EXPECT_NEAR(settings.ScaleY, 1.0, 1e-6);
    EXPECT_NEAR(settings.ScaleZ, 0.4504 / 9.0 * 20.0, 1e-4);
    // The panel's number box shows what the scene now holds.
    auto *box = window->panel().findChild<QLineEdit *>(QStringLiteral("Txt_ControlFactor_2"));
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->text().toDouble(), settings.ScaleZ, 0.01) << box->text().toStdString();
}
