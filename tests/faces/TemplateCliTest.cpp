/*
 * Runs the program's template subcommands (save, list, delete and extract) and its render command
 * as child processes against library files in a temporary folder. Each test checks exit codes, the
 * tab-separated lines on stdout and the text on stderr. expectRefused enforces a shared rule: a
 * refused command exits with 1, writes exactly one stderr line and leaves the library's bytes
 * unchanged. Some tests build a library by hand, as a 4-byte little-endian record count followed
 * by one encoded record, to hand extraction stored names it must not follow. They also check that
 * names containing control characters are escaped in the output.
 */
#include "base/SafeFiles.h"
#include "faces/TemplateLibrary.h"
#include "support/CliRun.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

class TemplateCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // Source pictures are a 6x4 red PNG and an 8x8 blue square under both an upper-case .JPG
        // name and a .jpeg name. Save accepts .JPG but refuses .jpeg as having no writer.
        ASSERT_TRUE(solidPicture(6, 4, Qt::red).save(path("red.png")));
        ASSERT_TRUE(solidPicture(8, 8, Qt::blue).save(path("blue.JPG")));
        ASSERT_TRUE(solidPicture(8, 8, Qt::blue).save(path("blue.jpeg"), "JPEG"));
    }
    QString path(const char *name) const { return m_root.filePath(QString::fromLatin1(name)); }
    QString library() const { return path("Templates.tpl"); }
    QByteArray libraryBytes() const
    {
        QFile file(library());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    CliRun run(const QStringList &arguments) const
    {
        // Each call puts "template" in front of the arguments. A run that did not finish is
        // flagged here, but its result is still returned for the caller's checks.
        const CliRun result =
            runVantrelCli(QStringList{QStringLiteral("template")} + arguments, environmentWithoutDisplay(), 30000);
        EXPECT_TRUE(result.finished);
        return result;
    }
    // A failing command: exit 1, exactly one line on stderr, the library unchanged.
    void expectRefused(const QStringList &arguments) const
    {
        // Read before the run and compared afterwards, so a refused command that changed the
        // library shows up as differing bytes.
        const QByteArray before = libraryBytes();
        const CliRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments.join(u' ').toStdString();
        EXPECT_EQ(result.err.count(u'\n'), 1) << result.err.toStdString();
        EXPECT_EQ(libraryBytes(), before) << arguments.join(u' ').toStdString();
    }

    QTemporaryDir m_root;
};

} // namespace

TEST_F(TemplateCliTest, SaveListOverwriteAndDelete)
{
    // Box gets faces 1 and 3 from sources in two image formats; Lid is saved with no faces.
    CliRun result = run({QStringLiteral("save"), library(), QStringLiteral("Box"), QStringLiteral("--face"),
                         QStringLiteral("1=") + path("red.png"), QStringLiteral("--face"), QStringLiteral("3=") + path("blue.JPG")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    ASSERT_EQ(run({QStringLiteral("save"), library(), QStringLiteral("Lid")}).exitCode, 0);

    result = run({QStringLiteral("list"), library()});
    EXPECT_EQ(result.exitCode, 0);
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Each list line holds the index, the record's byte offset, its length and its name. Box
    // starts at 4, right after the 4-byte count, and Lid starts at 4 plus Box's length.
    const QStringList first = lines[0].split(u'\t');
    ASSERT_EQ(first.size(), 4);
    EXPECT_EQ(first[0], QStringLiteral("1"));
    EXPECT_EQ(first[1], QStringLiteral("4"));
    EXPECT_EQ(first[3], QStringLiteral("Box"));
    EXPECT_EQ(lines[1], QStringLiteral("2\t%1\t65\tLid").arg(4 + first[2].toLongLong()));

    // The refusals are an existing name without --yes, a .jpeg source, face number 16 and a source
    // file that does not exist.
    expectRefused({QStringLiteral("save"), library(), QStringLiteral("Box")});                      // exists, no --yes
    expectRefused({QStringLiteral("save"), library(), QStringLiteral("New"), QStringLiteral("--face"),
                   QStringLiteral("1=") + path("blue.jpeg")});                                     // no writer for .jpeg
    expectRefused({QStringLiteral("save"), library(), QStringLiteral("New"), QStringLiteral("--face"),
                   QStringLiteral("16=") + path("red.png")});
    expectRefused({QStringLiteral("save"), library(), QStringLiteral("New"), QStringLiteral("--face"),
                   QStringLiteral("1=") + path("missing.png")});

    result = run({QStringLiteral("save"), library(), QStringLiteral("Box"), QStringLiteral("--yes")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // A faceless record is 65 bytes. Overwriting Box with one keeps Box at offset 4 and moves Lid
    // directly after it, to 4 + 65 = 69.
    EXPECT_EQ(run({QStringLiteral("list"), library()}).out,
              QStringLiteral("1\t4\t65\tBox\n2\t69\t65\tLid\n")); // in place, Lid copied back after it

    // "box" matches no template, so the whole delete is refused and Lid is kept as well.
    expectRefused({QStringLiteral("delete"), library(), QStringLiteral("Lid"), QStringLiteral("box")});
    EXPECT_EQ(run({QStringLiteral("delete"), library(), QStringLiteral("Lid"), QStringLiteral("Box")}).exitCode, 0);
    // Deleting every template removes the library file instead of leaving an empty one.
    EXPECT_FALSE(QFile::exists(library()));
}

TEST_F(TemplateCliTest, ExtractWritesCheckedNamesOnly)
{
    ASSERT_EQ(run({QStringLiteral("save"), library(), QStringLiteral("Box"), QStringLiteral("--face"),
                   QStringLiteral("2=") + path("red.png")}).exitCode, 0);
    const QString out = path("out");
    // The argument 1 is the list index. That template holds only face 2, so stdout has one line
    // naming out/Face2.png.
    CliRun result = run({QStringLiteral("extract"), library(), QStringLiteral("1"), out});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("2\t%1/Face2.png\n").arg(out));
    QImage extracted(out + QStringLiteral("/Face2.png"));
    // PNG is lossless, so the extracted face matches the 6x4 red source exactly.
    EXPECT_EQ(maxChannelDifference(extracted.convertToFormat(QImage::Format_ARGB32), solidPicture(6, 4, Qt::red)), 0);
    expectRefused({QStringLiteral("extract"), library(), QStringLiteral("2"), out});
    // Extracting again replaces nothing unless asked.
    expectRefused({QStringLiteral("extract"), library(), QStringLiteral("1"), out});
    EXPECT_EQ(run({QStringLiteral("extract"), library(), QStringLiteral("1"), out, QStringLiteral("--force")}).exitCode, 0);

    // Cut short: every command refuses it.
    QFile file(library());
    // Cutting one byte shortens the last record; list, save and delete each refuse, and the file
    // stays as it is.
    ASSERT_TRUE(file.resize(file.size() - 1));
    expectRefused({QStringLiteral("list"), library()});
    expectRefused({QStringLiteral("save"), library(), QStringLiteral("More")});
    expectRefused({QStringLiteral("delete"), library(), QStringLiteral("Box")});
}

// A crafted library names files the program never writes, or files that are there
// already. Extraction writes Face<N>.<ext> only, replaces nothing without --force and
// never a link, and keeps control characters off the terminal.
TEST_F(TemplateCliTest, ACraftedLibraryCannotWriteOrReplaceOtherFiles)
{
    const QString out = path("out");
    ASSERT_TRUE(QDir().mkpath(out));
    const QString victim = path("victim.txt");
    ASSERT_TRUE(writeFileAtomically(victim, "keep me"));
    ASSERT_TRUE(QFile::link(victim, out + QStringLiteral("/Face4.png")));
    ASSERT_TRUE(writeFileAtomically(out + QStringLiteral("/Face5.jpg"), "mine"));
    // The library sits inside the output folder, so a face stored as Templates.tpl names the
    // library itself.
    const QString hostile = out + QStringLiteral("/Templates.tpl"); // the library lies in the folder itself

    // The stored names include a dotfile, a path into the parent folder, an option-like name, the
    // existing symlink, the existing file, one name shared by two faces, the library's own name
    // and a name with control characters.
    const struct {
        int face;
        const char *stored;
    } faces[] = {
        {1, ".bashrc"}, {2, "../x.png"}, {3, "-rf"}, {4, "Face4.png"}, {5, "Face5.jpg"},
        {6, "same.png"}, {7, "same.png"}, {8, "Templates.tpl"}, {9, "\x1b]0;owned\x07.gif"},
    };
    TemplateRecord record;
    record.name = QStringLiteral("Hostile\x1b[2J");
    for (const auto &f : faces)
        record.face(f.face) = {true, "picture " + QByteArray::number(f.face), QString::fromLatin1(f.stored)};
    // The header is the record count 1 as a little-endian 32-bit integer, followed by the single
    // encoded record.
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(1, bytes.data());
    bytes += encodeTemplateRecord(record).value();
    ASSERT_TRUE(writeFileAtomically(hostile, bytes));

    auto contents = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Only these are written in the first pass, each named Face<N> with just the stored extension.
    // Face 2's "../x.png" lands as Face2.png inside out, and faces 6 and 7 get separate files
    // despite sharing a stored name.
    const QStringList written{QStringLiteral("Face2.png"), QStringLiteral("Face6.png"), QStringLiteral("Face7.png"),
                              QStringLiteral("Face9.gif")};
    for (const bool force : {false, true}) {
        QStringList arguments{QStringLiteral("extract"), hostile, QStringLiteral("1"), out};
        if (force)
            arguments << QStringLiteral("--force");
        const CliRun result = run(arguments);
        // Both passes exit with 1 because some faces are refused, yet the other faces are still
        // written and listed.
        EXPECT_EQ(result.exitCode, 1) << force;
        EXPECT_EQ(result.err.count(u'\n'), 1) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(QChar(0x1b))) << "a control character reached the terminal";
        EXPECT_TRUE(result.err.contains(QStringLiteral("\\x1B"))) << result.err.toStdString();
        QStringList extractedNow = written;
        if (force)
            extractedNow.insert(1, QStringLiteral("Face5.jpg"));
        QStringList expectedOut;
        for (const QString &name : extractedNow)
            expectedOut << name.mid(4, 1) + QLatin1Char('\t') + out + QLatin1Char('/') + name;
        EXPECT_EQ(result.out.split(u'\n', Qt::SkipEmptyParts), expectedOut) << force;

        QStringList expectedFiles = written + QStringList{QStringLiteral("Face4.png"), QStringLiteral("Face5.jpg"),
                                                          QStringLiteral("Templates.tpl")};
        expectedFiles.sort();
        // Hidden and system entries are listed too, so a stray dotfile or other extra entry would
        // break the match.
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  expectedFiles);
        EXPECT_EQ(contents(out + QStringLiteral("/Face6.png")), QByteArray("picture 6")); // two faces, two files
        EXPECT_EQ(contents(out + QStringLiteral("/Face7.png")), QByteArray("picture 7"));
        // Even with --force the symlink Face4.png stays pointed at victim.txt, and that file keeps
        // its text.
        EXPECT_EQ(QFileInfo(out + QStringLiteral("/Face4.png")).symLinkTarget(), victim) << "the link is left alone";
        EXPECT_EQ(contents(victim), QByteArray("keep me"));
        EXPECT_EQ(contents(hostile), bytes);
        EXPECT_EQ(contents(out + QStringLiteral("/Face5.jpg")), force ? QByteArray("picture 5") : QByteArray("mine"));
        EXPECT_FALSE(QFile::exists(path("x.png")));
    }
}

TEST_F(TemplateCliTest, ListEscapesNamesAndWhatIsNoLibraryIsNamedSo)
{
    TemplateLibrary lib(library(), m_root.path());
    // Each name holds a character that would split a tab-separated line or reach the terminal
    // unescaped.
    const QStringList names{QStringLiteral("Tab\there"), QStringLiteral("Two\nlines"), QStringLiteral("Red\x1b[31m"),
                            QStringLiteral("Back\\slash\r")};
    for (const QString &name : names) {
        TemplateRecord record;
        record.name = name;
        ASSERT_TRUE(lib.store(record, std::nullopt));
    }
    const CliRun listed = run({QStringLiteral("list"), library()});
    ASSERT_EQ(listed.exitCode, 0);
    QStringList shown;
    for (const QString &line : listed.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList columns = line.split(u'\t');
        ASSERT_EQ(columns.size(), 4) << line.toStdString();
        shown << columns[3];
    }
    // Tab, newline and carriage return appear as \t, \n and \r, the escape character as \x1B and a
    // backslash doubled, so every line keeps exactly four columns.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Tab\\there"), QStringLiteral("Two\\nlines"), QStringLiteral("Red\\x1B[31m"),
                                  QStringLiteral("Back\\\\slash\\r")}));

    const QString missing = path("missing.tpl");
    // A missing path, a folder and a device file each get their own wording, and none of them is
    // reported as damaged or as lacking a template.
    const struct {
        QStringList arguments;
        const char *words;
    } cases[] = {
        {{QStringLiteral("list"), missing}, "does not exist"},
        {{QStringLiteral("extract"), missing, QStringLiteral("1"), path("x")}, "does not exist"},
        {{QStringLiteral("delete"), missing, QStringLiteral("Box")}, "does not exist"},
        {{QStringLiteral("list"), m_root.path()}, "is a folder, not a file"},
        {{QStringLiteral("save"), m_root.path(), QStringLiteral("Box")}, "is a folder, not a file"},
        {{QStringLiteral("list"), QStringLiteral("/dev/zero")}, "is not a regular file"},
    };
    for (const auto &c : cases) {
        const CliRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(result.err.count(u'\n'), 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromLatin1(c.words))) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(QStringLiteral("damaged")) || result.err.contains(QStringLiteral("no template named")))
            << result.err.toStdString();
    }
    // No command creates the missing library as a side effect.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(RenderFromTemplate, TheTemplatesFacesGoOnTheModel)
{
    QTemporaryDir root;
    const QString red = root.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(solidPicture(35, 40, Qt::red).save(red));
    const QString library = root.filePath(QStringLiteral("Templates.tpl"));
    auto cli = [](const QStringList &arguments) {
        // Render is given a longer limit than the template commands.
        const CliRun run = runVantrelCli(arguments, environmentWithoutDisplay(), 120000);
        EXPECT_TRUE(run.finished);
        return run;
    };
    ASSERT_EQ(cli({QStringLiteral("template"), QStringLiteral("save"), library, QStringLiteral("Shot"),
                   QStringLiteral("--face"), QStringLiteral("1=") + red})
                  .exitCode,
              0);

    const QString out = root.filePath(QStringLiteral("shot.png"));
    // Template Shot puts the 35x40 red picture on face 1 of model 0, rendered with size 96.
    const CliRun rendered = cli({QStringLiteral("render"), QStringLiteral("--model"), QStringLiteral("0"),
                                 QStringLiteral("--library"), library, QStringLiteral("--template"), QStringLiteral("Shot"),
                                 QStringLiteral("--size"), QStringLiteral("96"), out});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err.toStdString();
    // The 8x8 patch from (44, 44) spans 48, half of 96, so it takes the centre. It must be
    // strongly red with little green.
    const QColor centre = averageColour(QImage(out), QRect(44, 44, 8, 8));
    EXPECT_GT(centre.red(), 150);
    EXPECT_LT(centre.green(), 80);

    // A template whose front cannot be put on the model: said so, not rendered blank.
    TemplateRecord record;
    record.name = QStringLiteral("Metafile");
    // This face has a .wmf name and bytes that are not a picture, so render must refuse and name
    // the face in its message.
    record.face(1) = {true, "not stored as a picture", QStringLiteral("Face1.wmf")};
    TemplateLibrary withMetafile(root.filePath(QStringLiteral("Metafile.tpl")), root.path());
    ASSERT_TRUE(withMetafile.store(record, std::nullopt));

    const QString missing = root.filePath(QStringLiteral("none.png"));
    // The cases are an unknown template, --library without --template, a missing library and the
    // metafile front. Each must exit with 1, write one stderr line and create no output file.
    const struct {
        QStringList arguments;
        const char *words;
    } cases[] = {
        {{QStringLiteral("--library"), library, QStringLiteral("--template"), QStringLiteral("Nope")}, "no template named"},
        {{QStringLiteral("--library"), library}, "--template"},
        {{QStringLiteral("--library"), root.filePath(QStringLiteral("none.tpl")), QStringLiteral("--template"), QStringLiteral("Shot")},
         "does not exist"},
        {{QStringLiteral("--library"), withMetafile.path(), QStringLiteral("--template"), QStringLiteral("Metafile")}, "Face 1 (Face1.wmf)"},
    };
    for (const auto &c : cases) {
        const CliRun refused = cli(QStringList{QStringLiteral("render"), QStringLiteral("--model"), QStringLiteral("0")} + c.arguments
                                   + QStringList{missing});
        EXPECT_EQ(refused.exitCode, 1) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(refused.err.count(u'\n'), 1) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QString::fromLatin1(c.words))) << refused.err.toStdString();
        EXPECT_FALSE(QFile::exists(missing));
    }
}
