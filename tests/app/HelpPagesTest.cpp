// The shipped help: offline pages whose every link leads to a page (and anchor) that
// exists, and the command line that opens files.
#include "app/LaunchArguments.h"
#include "app/help/HelpLinks.h"
#include "base/AppPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every problem of the pages in folder, one line each: links to files or anchors that do
// not exist, links that leave the folder or go on line, and anything that runs code.
QStringList helpProblems(const QString &folder)
{
    static const QRegularExpression link(QStringLiteral(R"re(\b(?:href|src)\s*=\s*"([^"]*)")re"));
    static const QRegularExpression code(QStringLiteral(R"re(<script|\son[a-z]+\s*=|javascript:)re"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList problems;
    const QDir dir(folder);
    const QStringList pages = dir.entryList({QStringLiteral("*.html")}, QDir::Files);
    if (pages.isEmpty())
        problems << QStringLiteral("no pages in ") + folder;
    for (const QString &page : pages) {
        const QString html = readText(dir.filePath(page));
        if (code.match(html).hasMatch())
            problems << page + QStringLiteral(": runs code");
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            const qsizetype hash = target.indexOf(QLatin1Char('#'));
            const QString file = hash < 0 ? target : target.left(hash);
            const QString anchor = hash < 0 ? QString() : target.mid(hash + 1);
            if (file.contains(QLatin1Char(':')) || file.startsWith(QLatin1Char('/')) || file.contains(QStringLiteral(".."))) {
                problems << page + QStringLiteral(": leaves the help: ") + target;
                continue;
            }
            const QString path = dir.filePath(file.isEmpty() ? page : file);
            if (!QFileInfo(path).isFile()) {
                problems << page + QStringLiteral(": missing ") + target;
                continue;
            }
            if (!anchor.isEmpty() && !readText(path).contains(QStringLiteral("id=\"%1\"").arg(anchor)))
                problems << page + QStringLiteral(": no anchor ") + target;
        }
    }
    return problems;
}

const QString kBuiltHelp = QStringLiteral(VANTREL_BUILD_DATA_DIR "/help");

TEST(HelpPages, EveryLinkOfTheBuiltHelpResolvesAndNothingRunsCode)
{
    EXPECT_EQ(helpProblems(kBuiltHelp), QStringList());
    // Every shipped file reaches the build's data folder (where the program looks).
    const QStringList source = QDir(QStringLiteral(VANTREL_SOURCE_HELP_DIR)).entryList(QDir::Files);
    EXPECT_EQ(QDir(kBuiltHelp).entryList(QDir::Files), source);
    EXPECT_TRUE(source.contains(QStringLiteral("index.html")));
}

TEST(HelpPages, TheCheckFindsBrokenLinksScriptsAndOnlineAddresses)
{
    QTemporaryDir dir;
    const auto write = [&](const char *name, const char *text) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("a.html", R"(<a href="b.html#there">ok</a> <a href="b.html#nowhere">x</a> <a href="gone.html">x</a>)"
                    R"( <a href="https://example.org/">x</a> <img src="../up.png">)");
    write("b.html", R"(<h2 id="there">T</h2><script>alert(1)</script>)");
    const QStringList problems = helpProblems(dir.path());
    EXPECT_EQ(problems, (QStringList{QStringLiteral("a.html: no anchor b.html#nowhere"), QStringLiteral("a.html: missing gone.html"),
                                     QStringLiteral("a.html: leaves the help: https://example.org/"),
                                     QStringLiteral("a.html: leaves the help: ../up.png"), QStringLiteral("b.html: runs code")}));
}

TEST(HelpLinks, WebPagesFollowTheBuiltInAddress)
{
    const AppPaths paths(QStringLiteral("/opt/v/share/vantrel"), {}, {});
    struct Case {
        const char *site;
        bool has;
        const char *makeMoney;
    };
    const Case cases[] = {
        {"", false, ""},
        {"   ", false, ""},
        {"example.org", false, ""}, // no scheme: the browser would look for a local file
        {"https://example.org", true, "https://example.org/make_money.html"},
        {"https://example.org/shop/", true, "https://example.org/shop/make_money.html"},
        {"https://example.org/home.html", true, "https://example.org/make_money.html"},
    };
    for (const Case &c : cases) {
        const HelpLinks links(paths, QString::fromLatin1(c.site));
        EXPECT_EQ(links.hasWebsite(), c.has) << c.site;
        EXPECT_EQ(links.makeMoneyUrl().toString(), QString::fromLatin1(c.makeMoney)) << c.site;
    }
    EXPECT_EQ(HelpLinks(paths, {}).helpIndexFile(), QStringLiteral("/opt/v/share/vantrel/help/index.html"));
}

TEST(LaunchArguments, FilesOptionsAndErrors)
{
    const QString here = QStringLiteral("/home/u/pictures");
    struct Case {
        QStringList arguments;
        QStringList files;
        bool help, version, error;
    };
    const Case cases[] = {
        {{}, {}, false, false, false},
        {{QStringLiteral("a.png"), QStringLiteral("../b.JPG"), QStringLiteral("/tmp/c d.gif")},
         {here + QStringLiteral("/a.png"), QStringLiteral("/home/u/b.JPG"), QStringLiteral("/tmp/c d.gif")},
         false, false, false},
        {{QStringLiteral("--"), QStringLiteral("-odd.bmp")}, {here + QStringLiteral("/-odd.bmp")}, false, false, false},
        {{QStringLiteral("--help")}, {}, true, false, false},
        {{QStringLiteral("--version")}, {}, false, true, false},
        {{QStringLiteral("--frobnicate"), QStringLiteral("a.png")}, {}, false, false, true},
    };
    for (const Case &c : cases) {
        const LaunchArguments parsed = LaunchArguments::parse(QStringList{QStringLiteral("vantrel")} + c.arguments, here);
        const QString line = c.arguments.join(QLatin1Char(' '));
        EXPECT_EQ(parsed.files, c.files) << line.toStdString();
        EXPECT_EQ(parsed.help, c.help) << line.toStdString();
        EXPECT_EQ(parsed.version, c.version) << line.toStdString();
        EXPECT_EQ(!parsed.error.isEmpty(), c.error) << line.toStdString();
    }
    EXPECT_TRUE(LaunchArguments::parse({QStringLiteral("vantrel")}, here).usage.contains(QStringLiteral("[FILE...]")));
}

} // namespace
