#include "faces/TemplateFormat.h"
#include "support/CliRun.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

class TemplateCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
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
        const CliRun result =
            runVantrelCli(QStringList{QStringLiteral("template")} + arguments, environmentWithoutDisplay(), 30000);
        EXPECT_TRUE(result.finished);
        return result;
    }
    // A failing command: exit 1, exactly one line on stderr, the library unchanged.
    void expectRefused(const QStringList &arguments) const
    {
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
    CliRun result = run({QStringLiteral("save"), library(), QStringLiteral("Box"), QStringLiteral("--face"),
                         QStringLiteral("1=") + path("red.png"), QStringLiteral("--face"), QStringLiteral("3=") + path("blue.JPG")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    ASSERT_EQ(run({QStringLiteral("save"), library(), QStringLiteral("Lid")}).exitCode, 0);

    result = run({QStringLiteral("list"), library()});
    EXPECT_EQ(result.exitCode, 0);
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QStringList first = lines[0].split(u'\t');
    ASSERT_EQ(first.size(), 4);
    EXPECT_EQ(first[0], QStringLiteral("1"));
    EXPECT_EQ(first[1], QStringLiteral("4"));
    EXPECT_EQ(first[3], QStringLiteral("Box"));
    EXPECT_EQ(lines[1], QStringLiteral("2\t%1\t65\tLid").arg(4 + first[2].toLongLong()));

    expectRefused({QStringLiteral("save"), library(), QStringLiteral("Box")});                      // exists, no --yes
    expectRefused({QStringLiteral("save"), library(), QStringLiteral("New"), QStringLiteral("--face"),
                   QStringLiteral("1=") + path("blue.jpeg")});                                     // no writer for .jpeg
    expectRefused({QStringLiteral("save"), library(), QStringLiteral("New"), QStringLiteral("--face"),
                   QStringLiteral("16=") + path("red.png")});
    expectRefused({QStringLiteral("save"), library(), QStringLiteral("New"), QStringLiteral("--face"),
                   QStringLiteral("1=") + path("missing.png")});

    result = run({QStringLiteral("save"), library(), QStringLiteral("Box"), QStringLiteral("--yes")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(run({QStringLiteral("list"), library()}).out,
              QStringLiteral("1\t4\t65\tBox\n2\t69\t65\tLid\n")); // in place, Lid copied back after it

    expectRefused({QStringLiteral("delete"), library(), QStringLiteral("Lid"), QStringLiteral("box")});
    EXPECT_EQ(run({QStringLiteral("delete"), library(), QStringLiteral("Lid"), QStringLiteral("Box")}).exitCode, 0);
    EXPECT_FALSE(QFile::exists(library()));
}

TEST_F(TemplateCliTest, ExtractWritesCheckedNamesOnly)
{
    ASSERT_EQ(run({QStringLiteral("save"), library(), QStringLiteral("Box"), QStringLiteral("--face"),
                   QStringLiteral("2=") + path("red.png")}).exitCode, 0);
    const QString out = path("out");
    CliRun result = run({QStringLiteral("extract"), library(), QStringLiteral("1"), out});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("2\t%1/Face2.png\n").arg(out));
    QImage extracted(out + QStringLiteral("/Face2.png"));
    EXPECT_EQ(maxChannelDifference(extracted.convertToFormat(QImage::Format_ARGB32), solidPicture(6, 4, Qt::red)), 0);
    expectRefused({QStringLiteral("extract"), library(), QStringLiteral("2"), out});

    // A hostile library: face 1 named "../escaped", face 2 fine.
    TemplateRecord record;
    record.name = QStringLiteral("Hostile");
    record.face(1) = {true, "x", QStringLiteral("../escaped")};
    record.face(2) = {true, "y", QStringLiteral("Face2.png")};
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(1, bytes.data());
    bytes += encodeTemplateRecord(record).value();
    QFile file(library());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    const QString inner = path("hostile/inner");
    result = run({QStringLiteral("extract"), library(), QStringLiteral("1"), inner});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("../escaped")));
    EXPECT_FALSE(QFile::exists(path("hostile/escaped")));
    EXPECT_TRUE(QFile::exists(inner + QStringLiteral("/Face2.png")));

    // Cut short: every command refuses it.
    ASSERT_TRUE(file.resize(bytes.size() - 1));
    expectRefused({QStringLiteral("list"), library()});
    expectRefused({QStringLiteral("save"), library(), QStringLiteral("More")});
    expectRefused({QStringLiteral("delete"), library(), QStringLiteral("Hostile")});
}

TEST(RenderFromTemplate, TheTemplatesFacesGoOnTheModel)
{
    QTemporaryDir root;
    const QString red = root.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(solidPicture(35, 40, Qt::red).save(red));
    const QString library = root.filePath(QStringLiteral("Templates.tpl"));
    auto cli = [](const QStringList &arguments) {
        const CliRun run = runVantrelCli(arguments, environmentWithoutDisplay(), 120000);
        EXPECT_TRUE(run.finished);
        return run;
    };
    ASSERT_EQ(cli({QStringLiteral("template"), QStringLiteral("save"), library, QStringLiteral("Shot"),
                   QStringLiteral("--face"), QStringLiteral("1=") + red})
                  .exitCode,
              0);

    const QString out = root.filePath(QStringLiteral("shot.png"));
    const CliRun rendered = cli({QStringLiteral("render"), QStringLiteral("--model"), QStringLiteral("0"),
                                 QStringLiteral("--library"), library, QStringLiteral("--template"), QStringLiteral("Shot"),
                                 QStringLiteral("--size"), QStringLiteral("96"), out});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err.toStdString();
    const QColor centre = averageColour(QImage(out), QRect(44, 44, 8, 8));
    EXPECT_GT(centre.red(), 150);
    EXPECT_LT(centre.green(), 80);

    const QString missing = root.filePath(QStringLiteral("none.png"));
    for (const QStringList &bad : {QStringList{QStringLiteral("--template"), QStringLiteral("Nope")},
                                   QStringList{QStringLiteral("--library"), library}}) {
        const CliRun refused = cli(QStringList{QStringLiteral("render"), QStringLiteral("--model"), QStringLiteral("0"),
                                               QStringLiteral("--library"), library} + bad + QStringList{missing});
        EXPECT_EQ(refused.exitCode, 1) << bad.join(u' ').toStdString();
        EXPECT_EQ(refused.err.count(u'\n'), 1) << refused.err.toStdString();
        EXPECT_FALSE(QFile::exists(missing));
    }
}
