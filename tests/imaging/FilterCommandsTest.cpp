// vantrel-cli filter, rotate-flip and convert, run as the real program.
#include "base/Settings.h"
#include "imaging/ImageFiles.h"
#include "support/CliRun.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class FilterCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_input = path(QStringLiteral("in.png"));
        m_picture = noisePicture(12, 9, 1);
        ASSERT_TRUE(m_picture.save(m_input, "PNG"));
    }
    QString path(const QString &name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
    QString m_input;
    QImage m_picture;
};

} // namespace

TEST_F(FilterCommands, FilterNameIsCaseInsensitiveAndResultIsWritten)
{
    const QString out = path(QStringLiteral("out.bmp"));
    const CliRun run = runVantrelCli({QStringLiteral("filter"), QStringLiteral("iNVERT"), m_input, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage result = LoadPictureFile(out);
    ASSERT_EQ(result.size(), m_picture.size());
    QImage expected = m_picture;
    expected.invertPixels();
    EXPECT_EQ(maxChannelDifference(result, expected), 0);
}

TEST_F(FilterCommands, SliderValuesAreClampedToTheFilterRanges)
{
    // Brighter's slider stops at 50 (factor 2), so 999 is the same as 50.
    const QString atMaximum = path(QStringLiteral("max.png"));
    const QString beyond = path(QStringLiteral("beyond.png"));
    ASSERT_EQ(runVantrelCli({QStringLiteral("filter"), QStringLiteral("Brighter"), QStringLiteral("--s0"), QStringLiteral("50"), m_input, atMaximum}).exitCode, 0);
    ASSERT_EQ(runVantrelCli({QStringLiteral("filter"), QStringLiteral("Brighter"), QStringLiteral("--s0"), QStringLiteral("999"), m_input, beyond}).exitCode, 0);
    const QImage doubled = LoadPictureFile(atMaximum);
    EXPECT_EQ(maxChannelDifference(doubled, LoadPictureFile(beyond)), 0);
    const QRgb before = m_picture.pixel(4, 4);
    EXPECT_EQ(qRed(doubled.pixel(4, 4)), std::min(255, 2 * qRed(before)));
    EXPECT_EQ(qBlue(doubled.pixel(4, 4)), std::min(255, 2 * qBlue(before)));
}

TEST_F(FilterCommands, DiffuseFollowsTheSeedAndRepeatReportsTiming)
{
    const QString a = path(QStringLiteral("a.png")), b = path(QStringLiteral("b.png")), c = path(QStringLiteral("c.png"));
    const QStringList diffuse = {QStringLiteral("filter"), QStringLiteral("Diffuse"), QStringLiteral("--s0"), QStringLiteral("30"),
                                 QStringLiteral("--s1"), QStringLiteral("30")};
    ASSERT_EQ(runVantrelCli(diffuse + QStringList{QStringLiteral("--seed"), QStringLiteral("7"), m_input, a}).exitCode, 0);
    const CliRun timed = runVantrelCli(diffuse + QStringList{QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("--repeat"),
                                                      QStringLiteral("3"), m_input, b});
    ASSERT_EQ(timed.exitCode, 0);
    ASSERT_EQ(runVantrelCli(diffuse + QStringList{QStringLiteral("--seed"), QStringLiteral("8"), m_input, c}).exitCode, 0);
    EXPECT_EQ(maxChannelDifference(LoadPictureFile(a), LoadPictureFile(b)), 0);
    EXPECT_GT(maxChannelDifference(LoadPictureFile(a), LoadPictureFile(c)), 0);
    EXPECT_GT(maxChannelDifference(LoadPictureFile(a), m_picture), 0);
    EXPECT_TRUE(timed.err.contains(QRegularExpression(QStringLiteral("^median_ms=[0-9]+\\.[0-9]+$"),
                                                      QRegularExpression::MultilineOption)))
        << timed.err.toStdString();
}

TEST_F(FilterCommands, RotateFlipSwapsSides)
{
    const QString out = path(QStringLiteral("turned.png"));
    ASSERT_EQ(runVantrelCli({QStringLiteral("rotate-flip"), QStringLiteral("1"), m_input, out}).exitCode, 0);
    const QImage turned = LoadPictureFile(out);
    ASSERT_EQ(turned.size(), QSize(9, 12));
    EXPECT_EQ(turned.pixel(8, 0), m_picture.pixel(0, 0)); // top-left goes to top-right
}

TEST_F(FilterCommands, ConvertTakesJpegQualityFromOptionThenSettings)
{
    const QString fine = path(QStringLiteral("fine.jpg"));
    const QString coarse = path(QStringLiteral("coarse.JPG"));
    const QString fromSettings = path(QStringLiteral("settings.jpg"));
    const QImage big = noisePicture(64, 64, 2);
    const QString bigInput = path(QStringLiteral("big.bmp"));
    ASSERT_TRUE(SavePictureByExtension(big, bigInput, 0));
    ASSERT_EQ(runVantrelCli({QStringLiteral("convert"), bigInput, fine}).exitCode, 0); // no key: quality 100
    ASSERT_EQ(runVantrelCli({QStringLiteral("convert"), QStringLiteral("--quality"), QStringLiteral("10"), bigInput, coarse}).exitCode, 0);
    {
        SettingsStore settings;
        settings.writeInt(SettingKeys::DefaultSaveFileJPGCompression, 10);
        settings.sync();
    }
    ASSERT_EQ(runVantrelCli({QStringLiteral("convert"), bigInput, fromSettings}).exitCode, 0);
    {
        SettingsStore settings;
        settings.writeText(SettingKeys::DefaultSaveFileJPGCompression, QString());
        settings.sync();
    }
    const qint64 fineSize = QFileInfo(fine).size(), coarseSize = QFileInfo(coarse).size();
    EXPECT_GT(fineSize, 2 * coarseSize);
    EXPECT_EQ(QFileInfo(fromSettings).size(), coarseSize);

    // BMP to PNG and back through convert is lossless.
    const QString png = path(QStringLiteral("big.png"));
    ASSERT_EQ(runVantrelCli({QStringLiteral("convert"), bigInput, png}).exitCode, 0);
    EXPECT_EQ(maxChannelDifference(LoadPictureFile(png), big), 0);
}

TEST_F(FilterCommands, ErrorsSayWhyAndWriteNothing)
{
    const QString missingFolder = path(QStringLiteral("no/such/folder/out.png"));
    const QString garbage = path(QStringLiteral("garbage.png"));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const struct {
        QStringList arguments;
        QString out;
        const char *mentions;
    } cases[] = {
        {{QStringLiteral("filter"), QStringLiteral("Sepia"), m_input, path(QStringLiteral("o1.png"))}, path(QStringLiteral("o1.png")), "Sepia"},
        {{QStringLiteral("filter"), QStringLiteral("Blur"), garbage, path(QStringLiteral("o2.png"))}, path(QStringLiteral("o2.png")), "garbage.png"},
        {{QStringLiteral("filter"), QStringLiteral("Blur"), m_input, path(QStringLiteral("o3.jpeg"))}, path(QStringLiteral("o3.jpeg")), "o3.jpeg"},
        {{QStringLiteral("filter"), QStringLiteral("Blur"), QStringLiteral("--s0"), QStringLiteral("x"), m_input, path(QStringLiteral("o4.png"))}, path(QStringLiteral("o4.png")), "--s0"},
        {{QStringLiteral("filter"), QStringLiteral("Blur"), m_input, missingFolder}, missingFolder, "out.png"},
        {{QStringLiteral("rotate-flip"), QStringLiteral("2"), m_input, path(QStringLiteral("o5.png"))}, path(QStringLiteral("o5.png")), "code"},
        {{QStringLiteral("convert"), m_input, path(QStringLiteral("o6.tif"))}, path(QStringLiteral("o6.tif")), "o6.tif"},
        {{QStringLiteral("convert"), QStringLiteral("--quality"), QStringLiteral("101"), m_input, path(QStringLiteral("o7.jpg"))}, path(QStringLiteral("o7.jpg")), "quality"},
        {{QStringLiteral("convert"), path(QStringLiteral("missing.png")), path(QStringLiteral("o8.png"))}, path(QStringLiteral("o8.png")), "missing.png"},
    };
    for (const auto &c : cases) {
        const CliRun run = runVantrelCli(c.arguments);
        const QString arguments = c.arguments.join(QLatin1Char(' '));
        EXPECT_EQ(run.exitCode, 1) << arguments.toStdString();
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("vantrel-cli: "))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.mentions))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(c.out)) << arguments.toStdString();
    }
}
