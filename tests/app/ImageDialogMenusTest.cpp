// "Filter Browser..." and "Resize Image" from the real main window's menus, on the active
// image document.
#include "MainWindowFixture.h"

#include "app/DocumentWorkspace.h"
#include "app/frame/DocumentMenus.h"
#include "editor/ImageDocument.h"
#include "editor/widgets/frmFiltBrow.h"
#include "editor/widgets/frmImage.h"
#include "editor/widgets/frmResize.h"

#include <QAction>
#include <QListWidget>
#include <QPointer>
#include <QSpinBox>

namespace {

class ImageDialogMenusTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        openWindow();
    }
};

} // namespace

TEST_F(ImageDialogMenusTest, FilterBrowserAppliesToTheActiveDocumentAndGoes)
{
    DocumentWorkspace &documents = window->documents();
    documents.newImage({40, 30}, Qt::white);
    frmImage *active = documents.newImage({60, 50}, QColor(10, 20, 30));
    ASSERT_EQ(documents.activeDocument(), active);
    QAction *item = window->documentMenus().filterBrowser;
    ASSERT_TRUE(item->isEnabled());

    item->trigger();
    QPointer<frmFiltBrow> browser = active->findChild<frmFiltBrow *>(QStringLiteral("frmFiltBrow"));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isModal());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser));
    browser->findChild<QListWidget *>(QStringLiteral("FiltList"))->setCurrentRow(int(FilterKind::Invert));
    const int steps = active->document().historyCount();
    QTest::mouseClick(browser->findChild<QPushButton *>(QStringLiteral("cmdApply")), Qt::LeftButton);

    EXPECT_EQ(active->document().PicMerge().pixel(59, 49), qRgb(245, 235, 225));
    EXPECT_EQ(active->document().historyCount(), steps + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser.isNull(); }));
}

TEST_F(ImageDialogMenusTest, ResizeImageResizesTheActiveDocument)
{
    DocumentWorkspace &documents = window->documents();
    frmImage *active = documents.newImage({200, 100}, Qt::white);
    window->documentMenus().resizeImage->trigger();
    QPointer<frmResize> dialog = active->findChild<frmResize *>(QStringLiteral("frmResize"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isModal());
    dialog->findChild<QSpinBox *>(QStringLiteral("PSWidth"))->setValue(100);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Cmd_OK")), Qt::LeftButton);
    EXPECT_EQ(active->document().size(), QSize(100, 50));
    EXPECT_EQ(active->canvas().size(), QSize(100, 50));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }));
}
