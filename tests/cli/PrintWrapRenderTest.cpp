// vantrel-cli render --wrap: a painted 6 x 9 in wrap through the shipped book models to a
// picture file, and the command's warnings and refusals.
#include "support/CliRun.h"
#include "support/WrapPicture.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace wrapfixture;

class PrintWrapRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(wrapPicture(135).save(path("wrap.png")));
    }

    QString path(const char *name) const { return m_dir.path() + QLatin1Char('/') + QLatin1String(name); }

    CliRun render(const QStringList &arguments) const
    {
        QProcessEnvironment environment = environmentWithoutDisplay();
        environment.insert(QStringLiteral("VANTREL_DATA_DIR"), QStringLiteral(VANTREL_BUILD_DATA_DIR));
        return runVantrelCli(QStringList{QStringLiteral("render")} + arguments, environment, 300000);
    }

    QStringList wrapArguments(const char *wrap, const char *model) const
    {
        return {QStringLiteral("--wrap"), path(wrap), QStringLiteral("--trim"), QStringLiteral("6x9in"),
                QStringLiteral("--pages"), QStringLiteral("200"), QStringLiteral("--paper"), QStringLiteral("white"),
                QStringLiteral("--model"), QString::fromLatin1(model), QStringLiteral("--size"), QStringLiteral("300")};
    }

    QTemporaryDir m_dir;
};

// Lit and smoothed, the painted colours darken and blend, so each is told by which
// channels dominate rather than by its exact value.
bool looksMagenta(QRgb p)
{
    return qRed(p) > 120 && qBlue(p) > 120 && qGreen(p) < qRed(p) / 2 && qGreen(p) < qBlue(p) / 2;
}
bool looksBlue(QRgb p)
{
    return qBlue(p) > 80 && qRed(p) < qBlue(p) / 2 && qGreen(p) < qBlue(p) / 2;
}
bool looksRed(QRgb p)
{
    return qRed(p) > 80 && qGreen(p) < qRed(p) / 2 && qBlue(p) < qRed(p) / 2;
}
bool looksGreen(QRgb p)
{
    return qGreen(p) > 60 && qRed(p) < qGreen(p) / 2 && qBlue(p) < qGreen(p) / 2;
}

struct Census {
    int magenta = 0, blue = 0, red = 0, green = 0;
};
Census censusOf(const QImage &picture)
{
    Census c;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            c.magenta += looksMagenta(p);
            c.blue += looksBlue(p);
            c.red += looksRed(p);
            c.green += looksGreen(p);
        }
    }
    return c;
}

} // namespace

TEST_F(PrintWrapRenderTest, BookShowsFrontAndSpineWithoutBleedOrBack)
{
    struct Case {
        const char *model;
        QStringList turn; // Book Cover's default view hides its spine
    };
    const Case cases[] = {{"Book Cover", {QStringLiteral("--set"), QStringLiteral("ModelRotX=-60")}}, {"Thin Book", {}}};
    for (const Case &c : cases) {
        const QString out = path("book.png");
        const CliRun run = render(wrapArguments("wrap.png", c.model) + c.turn << out);
        ASSERT_EQ(run.exitCode, 0) << c.model << ": " << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QLatin1String("warning"))) << c.model << ": " << run.err.toStdString();
        const QImage picture(out);
        ASSERT_EQ(picture.size(), QSize(300, 300)) << c.model;
        const Census census = censusOf(picture);
        EXPECT_EQ(census.magenta, 0) << c.model;
        EXPECT_EQ(census.blue, 0) << c.model;
        // Front and spine must be in view, or the checks above prove nothing.
        EXPECT_GT(census.red, 300 * 300 / 20) << c.model;
        EXPECT_GT(census.green, 100) << c.model;
    }
}

TEST_F(PrintWrapRenderTest, NarrowWrapWarnsAndStillRenders)
{
    ASSERT_TRUE(wrapPicture(25).save(path("narrow.png")));
    const CliRun run = render(wrapArguments("narrow.png", "Book Cover") << path("narrow-out.png"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String("warning: the wrap is 3700 px wide, expected 3810 px")))
        << run.err.toStdString();
    EXPECT_EQ(QImage(path("narrow-out.png")).size(), QSize(300, 300));
}

TEST_F(PrintWrapRenderTest, BadInputIsOneLineAndNoPicture)
{
    struct Case {
        const char *name;
        QStringList change; // replaces the option of the same name, or is added
        const char *message;
    };
    const Case cases[] = {
        {"unknown paper", {QStringLiteral("--paper"), QStringLiteral("glossy")}, "unknown paper \"glossy\""},
        {"zero pages", {QStringLiteral("--pages"), QStringLiteral("0")}, "--pages must be a whole number"},
        {"unreadable wrap", {QStringLiteral("--wrap"), QStringLiteral("missing.png")}, "cannot read the wrap"},
        {"bad trim", {QStringLiteral("--trim"), QStringLiteral("6x9")}, "--trim:"},
        {"not a book", {QStringLiteral("--model"), QStringLiteral("Two sided box")}, "--wrap needs a book model"},
        {"too narrow", {QStringLiteral("--trim"), QStringLiteral("8x9in")}, "too narrow"},
    };
    for (const Case &c : cases) {
        QStringList arguments = wrapArguments("wrap.png", "Book Cover");
        const int at = arguments.indexOf(c.change.first());
        arguments[at + 1] = c.change.at(1);
        const QString out = path("refused.png");
        const CliRun run = render(arguments << out);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.err.startsWith(QLatin1String("vantrel-cli: ")) && run.err.trimmed().count(QLatin1Char('\n')) == 0
                    && run.err.contains(QLatin1String(c.message)))
            << c.name << ": " << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.name;
    }
    const CliRun alone = render({QStringLiteral("--model"), QStringLiteral("2"), QStringLiteral("--pages"),
                                 QStringLiteral("200"), path("alone.png")});
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_TRUE(alone.err.contains(QLatin1String("--pages goes with --wrap"))) << alone.err.toStdString();
}
