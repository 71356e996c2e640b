// vantrel-cli filter, rotate-flip and convert, run as the real program.
#include "base/Settings.h"
#include "imaging/ImageFiles.h"
#include "support/CliRun.h"
#include "support/FullFileSystem.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

class FilterCommands : public ::testing::Test {
protected:
    // Each test gets a fresh folder with three inputs: a 12 by 9 noise picture saved as PNG, a
    // FIFO, and a copy of that PNG cut short.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_input = path(QStringLiteral("in.png"));
        m_picture = noisePicture(12, 9, 1);
        ASSERT_TRUE(m_picture.save(m_input, "PNG"));
        m_fifo = path(QStringLiteral("pipe.png"));
        // mkfifo returns 0 on success. Opening a FIFO that has no writer for reading would wait
        // forever, so the commands must refuse it instead of reading from it.
        ASSERT_EQ(::mkfifo(QFile::encodeName(m_fifo).constData(), 0600), 0);
        m_cut = path(QStringLiteral("cut.png"));
        QFile input(m_input), cut(m_cut);
        ASSERT_TRUE(input.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
        // The last 20 bytes are dropped, so the end of the PNG is missing and decoding must report
        // damage.
        cut.write(input.readAll().chopped(20));
    }
    QString path(const QString &name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
    QString m_input;
    QString m_fifo; // a FIFO no one writes to
    QString m_cut;  // m_input without its last bytes
    // This is the decoded form of m_input; results are compared against it.
    QImage m_picture;
};

} // namespace

TEST_F(FilterCommands, FilterNameIsCaseInsensitiveAndResultIsWritten)
{
    const QString out = path(QStringLiteral("out.bmp"));
    // Filter names match whatever their letter case.
    const CliRun run = runVantrelCli({QStringLiteral("filter"), QStringLiteral("iNVERT"), m_input, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // BMP is lossless, so the result must equal Qt's own inversion exactly.
    const QImage result = LoadPictureFile(out);
    ASSERT_EQ(result.size(), m_picture.size());
    QImage expected = m_picture;
    expected.invertPixels();
    EXPECT_EQ(maxChannelDifference(result, expected), 0);
}

TEST_F(FilterCommands, SliderValuesAtTheEndsOfTheFilterRangesAreTaken)
{
    // Brighter's slider stops at 50: factor 2. (Beyond it is refused, see the errors.)
    const QString atMaximum = path(QStringLiteral("max.png"));
    ASSERT_EQ(runVantrelCli({QStringLiteral("filter"), QStringLiteral("Brighter"), QStringLiteral("--s0"), QStringLiteral("50"), m_input, atMaximum}).exitCode, 0);
    const QImage doubled = LoadPictureFile(atMaximum);
    const QRgb before = m_picture.pixel(4, 4);
    // Doubling is clamped at 255 per channel; for example, a red of 100 becomes 200 and a red of
    // 200 becomes 255.
    EXPECT_EQ(qRed(doubled.pixel(4, 4)), std::min(255, 2 * qRed(before)));
    EXPECT_EQ(qBlue(doubled.pixel(4, 4)), std::min(255, 2 * qBlue(before)));
    // -15 is the lowest value that Wave's second slider takes.
    ASSERT_EQ(runVantrelCli({QStringLiteral("filter"), QStringLiteral("Wave"), QStringLiteral("--s1"), QStringLiteral("-15"), m_input,
                             path(QStringLiteral("wave.png"))}).exitCode, 0);
}

TEST_F(FilterCommands, DiffuseFollowsTheSeedAndRepeatReportsTiming)
{
    const QString a = path(QStringLiteral("a.png")), b = path(QStringLiteral("b.png")), c = path(QStringLiteral("c.png"));
    const QStringList diffuse = {QStringLiteral("filter"), QStringLiteral("Diffuse"), QStringLiteral("--s0"), QStringLiteral("30"),
                                 QStringLiteral("--s1"), QStringLiteral("30")};
    // The runs use seed 7 once, seed 7 with three repeats, and seed 8. The same seed must give the
    // same picture however often the filter runs, and a different seed must give a different
    // picture.
    ASSERT_EQ(runVantrelCli(diffuse + QStringList{QStringLiteral("--seed"), QStringLiteral("7"), m_input, a}).exitCode, 0);
    const CliRun timed = runVantrelCli(diffuse + QStringList{QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("--repeat"),
                                                      QStringLiteral("3"), m_input, b});
    ASSERT_EQ(timed.exitCode, 0);
    ASSERT_EQ(runVantrelCli(diffuse + QStringList{QStringLiteral("--seed"), QStringLiteral("8"), m_input, c}).exitCode, 0);
    EXPECT_EQ(maxChannelDifference(LoadPictureFile(a), LoadPictureFile(b)), 0);
    EXPECT_GT(maxChannelDifference(LoadPictureFile(a), LoadPictureFile(c)), 0);
    // Diffuse must change the picture at all.
    EXPECT_GT(maxChannelDifference(LoadPictureFile(a), m_picture), 0);
    // With --repeat, a median_ms line with a decimal value goes to standard error; the multiline
    // option lets ^ and $ match at each line.
    EXPECT_TRUE(timed.err.contains(QRegularExpression(QStringLiteral("^median_ms=[0-9]+\\.[0-9]+$"),
                                                      QRegularExpression::MultilineOption)))
        << timed.err.toStdString();
}

TEST_F(FilterCommands, RotateFlipSwapsSides)
{
    const QString out = path(QStringLiteral("turned.png"));
    ASSERT_EQ(runVantrelCli({QStringLiteral("rotate-flip"), QStringLiteral("1"), m_input, out}).exitCode, 0);
    const QImage turned = LoadPictureFile(out);
    // A quarter turn swaps the width of 12 and the height of 9.
    ASSERT_EQ(turned.size(), QSize(9, 12));
    // In the 9-pixel-wide result the top-right pixel is at x 8, y 0, so code 1 turns the picture
    // clockwise.
    EXPECT_EQ(turned.pixel(8, 0), m_picture.pixel(0, 0)); // top-left goes to top-right
}

TEST_F(FilterCommands, ConvertTakesJpegQualityFromOptionThenSettings)
{
    const QString fine = path(QStringLiteral("fine.jpg"));
    // With an upper-case extension the output is still written as JPEG.
    const QString coarse = path(QStringLiteral("coarse.JPG"));
    const QString fromSettings = path(QStringLiteral("settings.jpg"));
    const QImage big = noisePicture(64, 64, 2);
    const QString bigInput = path(QStringLiteral("big.bmp"));
    ASSERT_TRUE(SavePictureByExtension(big, bigInput, 0));
    ASSERT_EQ(runVantrelCli({QStringLiteral("convert"), bigInput, fine}).exitCode, 0); // no key: quality 100
    ASSERT_EQ(runVantrelCli({QStringLiteral("convert"), QStringLiteral("--quality"), QStringLiteral("10"), bigInput, coarse}).exitCode, 0);
    {
        // The settings are written and synced in their own scope, so the next run reads the stored
        // value.
        SettingsStore settings;
        settings.writeInt(SettingKeys::DefaultSaveFileJPGCompression, 10);
        settings.sync();
    }
    ASSERT_EQ(runVantrelCli({QStringLiteral("convert"), bigInput, fromSettings}).exitCode, 0);
    {
        SettingsStore settings;
        // The key is written back empty, so later runs fall back as if no quality were stored.
        settings.writeText(SettingKeys::DefaultSaveFileJPGCompression, QString());
        settings.sync();
    }
    const qint64 fineSize = QFileInfo(fine).size(), coarseSize = QFileInfo(coarse).size();
    // Quality 10 must give a file less than half the size of the quality 100 file.
    EXPECT_GT(fineSize, 2 * coarseSize);
    // The same size as the --quality 10 file shows that the stored setting was used when no option
    // was given.
    EXPECT_EQ(QFileInfo(fromSettings).size(), coarseSize);

    // BMP to PNG and back through convert is lossless.
    const QString png = path(QStringLiteral("big.png"));
    ASSERT_EQ(runVantrelCli({QStringLiteral("convert"), bigInput, png}).exitCode, 0);
    EXPECT_EQ(maxChannelDifference(LoadPictureFile(png), big), 0);
}

TEST_F(FilterCommands, ErrorsSayWhyAndWriteNothing)
{
    // The folder does not exist, and the command must not create it.
    const QString missingFolder = path(QStringLiteral("no/such/folder/out.png"));
    const QString garbage = path(QStringLiteral("garbage.png"));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    // Each case gives the arguments, the output the run must not create, and the text its single
    // error line must contain. The cases cover: a filter the program refuses, an input that is not
    // a picture, an output extension filter refuses, a non-numeric slider, a missing output
    // folder, rotate-flip code 2, a TIFF output, quality 101, a missing input, sliders just past
    // their ends, --repeat 0 and 100001, the FIFO and /dev/zero as inputs, the cut PNG, and empty
    // output and input names.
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
        {{QStringLiteral("convert"), path(QStringLiteral("missing.png")), path(QStringLiteral("o8.png"))}, path(QStringLiteral("o8.png")), "missing.png: does not exist"},
        {{QStringLiteral("filter"), QStringLiteral("Brighter"), QStringLiteral("--s0"), QStringLiteral("51"), m_input, path(QStringLiteral("o9.png"))}, path(QStringLiteral("o9.png")), "--s0 = 51 is outside 0 to 50 for Brighter"},
        {{QStringLiteral("filter"), QStringLiteral("Wave"), QStringLiteral("--s1"), QStringLiteral("-16"), m_input, path(QStringLiteral("o10.png"))}, path(QStringLiteral("o10.png")), "--s1 = -16 is outside -15 to 15 for Wave"},
        {{QStringLiteral("filter"), QStringLiteral("Blur"), QStringLiteral("--s2"), QStringLiteral("101"), m_input, path(QStringLiteral("o11.png"))}, path(QStringLiteral("o11.png")), "--s2 = 101"},
        {{QStringLiteral("filter"), QStringLiteral("Blur"), QStringLiteral("--repeat"), QStringLiteral("0"), m_input, path(QStringLiteral("o12.png"))}, path(QStringLiteral("o12.png")), "--repeat must be a whole number from 1 to 100000"},
        {{QStringLiteral("filter"), QStringLiteral("Blur"), QStringLiteral("--repeat"), QStringLiteral("100001"), m_input, path(QStringLiteral("o13.png"))}, path(QStringLiteral("o13.png")), "--repeat"},
        {{QStringLiteral("convert"), m_fifo, path(QStringLiteral("o14.png"))}, path(QStringLiteral("o14.png")), "pipe.png: is not a regular file"},
        {{QStringLiteral("convert"), QStringLiteral("/dev/zero"), path(QStringLiteral("o15.png"))}, path(QStringLiteral("o15.png")), "/dev/zero: is not a regular file"},
        {{QStringLiteral("convert"), m_cut, path(QStringLiteral("o16.png"))}, path(QStringLiteral("o16.png")), "the picture is damaged"},
        {{QStringLiteral("convert"), m_input, QString()}, QString(), "the output file name is empty"},
        {{QStringLiteral("convert"), QString(), path(QStringLiteral("o17.png"))}, path(QStringLiteral("o17.png")), "the input file name is empty"},
    };
    for (const auto &c : cases) {
        const CliRun run = runVantrelCli(c.arguments);
        const QString arguments = c.arguments.join(QLatin1Char(' '));
        EXPECT_EQ(run.exitCode, 1) << arguments.toStdString();
        // Exactly one newline means the whole error output is a single line.
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("vantrel-cli: "))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.mentions))) << run.err.toStdString();
        // Decoder text from libpng must not reach the user.
        EXPECT_FALSE(run.err.contains(QLatin1String("libpng"))) << run.err.toStdString();
        // QFile::exists is false for an empty path, so the case with no output name checks only
        // the message.
        EXPECT_FALSE(QFile::exists(c.out)) << arguments.toStdString();
    }
}

TEST_F(FilterCommands, OutputThatCannotBeWrittenIsLeftAsItWasAndSaysWhyOnce)
{
    // UnwritableTargets supplies paths in the fixture folder that cannot be written, each with the
    // reason text the program must print.
    const UnwritableTargets targets(QFileInfo(m_fifo).path(), QStringLiteral("kept.png"));
    for (const auto &target : targets.targets()) {
        for (const QString &command : {QStringLiteral("convert"), QStringLiteral("rotate-flip")}) {
            const QStringList arguments = command == QLatin1String("convert")
                                              ? QStringList{command, m_input, target.path}
                                              : QStringList{command, QStringLiteral("1"), m_input, target.path};
            const CliRun run = runVantrelCli(arguments);
            EXPECT_EQ(run.exitCode, 1);
            // The whole of standard error must be exactly this one line.
            EXPECT_EQ(run.err, QStringLiteral("vantrel-cli: Cannot write %1: %2\n").arg(target.path, target.reason));
        }
    }
    // Every target must still be as it was after both commands ran against it.
    targets.expectUntouched();
    // The skip comes last, so all the checks above still count when no full-disk target is
    // available.
    if (!targets.hasFullDisk())
        GTEST_SKIP() << "full disk case: " << targets.skipReason().toStdString();
}

TEST_F(FilterCommands, ANameNotValidInTheFileSystemEncodingIsRefused)
{
    // Bytes that are not UTF-8 reach Qt as replacement characters: written, they would
    // make a file of another name. The shell passes the raw bytes.
    QProcess process;
    process.setWorkingDirectory(m_folder.path());
    // sh -c sets $0 to the argument after the script, here the program path, and the printf octal
    // escape puts a byte that is not valid UTF-8 into the output name.
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" convert in.png \"$(printf 'bad\\377.png')\""),
                                              QStringLiteral(VANTREL_BIN_DIR "/vantrel-cli")});
    // Waits up to 60 seconds for the program to end.
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String("is not valid in the file system's encoding"))) << err.toStdString();
    // QDir::System is needed to list the FIFO. The folder must still hold only the fixture's three
    // files, so no file of any name was created.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::System), (QStringList{QStringLiteral("cut.png"), QStringLiteral("in.png"), QStringLiteral("pipe.png")}));
}

TEST_F(FilterCommands, LibraryWarningsDoNotReachTheTerminal)
{
    // A text chunk with a wrong checksum: libpng warns about it and decodes the picture.
    QFile input(m_input);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    QByteArray png = input.readAll();
    // A PNG starts with 8 signature bytes and then the IHDR chunk of 4 length bytes, 4 type bytes,
    // 13 data bytes and 4 CRC bytes, 33 bytes in all, so the new chunk goes straight after IHDR.
    const int afterHeader = 8 + 4 + 4 + 13 + 4;
    // The length 4 + 4 + 5 + 4 = 17 is given explicitly because the data holds NUL bytes, where a
    // plain char pointer would stop; the chunk's CRC bytes are all zero.
    png.insert(afterHeader, QByteArray("\0\0\0\x05tEXtA\0abc\0\0\0\0", 4 + 4 + 5 + 4));
    const QString warning = path(QStringLiteral("warning.png"));
    QFile file(warning);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();

    const CliRun quiet = runVantrelCli({QStringLiteral("convert"), warning, path(QStringLiteral("quiet.png"))});
    EXPECT_EQ(quiet.exitCode, 0);
    // The text is compared as std::string, so a failure prints the unexpected output.
    EXPECT_EQ(quiet.err.toStdString(), "");
    // Asked for, the warnings are there: the case above is not quiet by chance.
    QProcessEnvironment logging = QProcessEnvironment::systemEnvironment();
    // The second run sets QT_LOGGING_RULES in the program's environment, and the libpng warning
    // must now appear on standard error.
    logging.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
    const CliRun verbose = runVantrelCli({QStringLiteral("convert"), warning, path(QStringLiteral("verbose.png"))}, logging);
    EXPECT_EQ(verbose.exitCode, 0);
    EXPECT_TRUE(verbose.err.contains(QLatin1String("libpng warning"))) << verbose.err.toStdString();
}

TEST_F(FilterCommands, ASettingsFileThatIsAFifoIsRefusedNotWaitedOn)
{
    // XDG_CONFIG_HOME points the program's settings at this folder, so Vantrel/Vantrel.conf below
    // it is the settings file the message names.
    const QString config = path(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/Vantrel")));
    const QString settings = config + QStringLiteral("/Vantrel/Vantrel.conf");
    // The settings file is a FIFO with no writer, so opening it to read would block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    // This converts to JPEG, which takes its quality from the settings when no option is given.
    const CliRun run = runVantrelCli({QStringLiteral("convert"), m_input, path(QStringLiteral("out.jpg"))}, environment);
    EXPECT_EQ(run.exitCode, 1);
    // The run must end with this single message instead of hanging, and it must write no output
    // file.
    EXPECT_EQ(run.err, QStringLiteral("vantrel-cli: The settings file %1 is not a regular file; the settings are neither read nor saved.\n").arg(settings));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.jpg"))));
}
