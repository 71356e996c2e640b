// The destination presets: the shipped list, the user's file laid over it, and what a
// broken user file does.
#include "scene/OutputPresets.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kShipped = QStringLiteral(VANTREL_BUILD_DATA_DIR "/presets.json");

bool writeText(const QString &path, const char *text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text));
}

} // namespace

TEST(OutputPresetsTest, TheShippedListHasEachDestinationsSizeAndRules)
{
    const OutputPresetList list = readOutputPresets(kShipped, QStringLiteral("/nonexistent/presets.json"));
    EXPECT_TRUE(list.warnings.isEmpty()) << list.warnings.join('\n').toStdString();
    const struct {
        const char *name;
        QSize size;
        int keepFree;
        bool flatFront, transparency;
    } expected[] = {
        {"square", {1080, 1080}, 0, false, true},    {"portrait", {1080, 1350}, 0, false, true},
        {"story", {1080, 1920}, 250, false, true},   {"feed", {1200, 628}, 0, false, true},
        {"opengraph", {1200, 630}, 0, false, true},  {"ad", {300, 250}, 0, false, true},
        {"retailer", {1600, 2560}, 0, true, false},  {"audiobook", {3000, 3000}, 0, false, true},
    };
    ASSERT_EQ(list.presets.size(), std::size(expected));
    for (const auto &e : expected) {
        const OutputPreset *preset = list.find(QLatin1String(e.name));
        ASSERT_NE(preset, nullptr) << e.name;
        EXPECT_EQ(preset->size, e.size) << e.name;
        EXPECT_EQ(preset->keepFreeVertically, e.keepFree) << e.name;
        EXPECT_EQ(preset->flatFront, e.flatFront) << e.name;
        EXPECT_EQ(preset->transparencyAllowed, e.transparency) << e.name;
    }
    EXPECT_NE(list.find(QStringLiteral("Story")), nullptr);
}

TEST(OutputPresetsTest, TheUsersFileReplacesByNameAndAddsTheRest)
{
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("presets.json"));
    ASSERT_TRUE(writeText(user, R"({"presets": [
        {"name": "square", "width": 64, "height": 48},
        {"name": "shop", "width": 1400, "height": 2100, "flatFront": true, "transparent": false}
    ]})"));
    const OutputPresetList list = readOutputPresets(kShipped, user);
    EXPECT_TRUE(list.warnings.isEmpty()) << list.warnings.join('\n').toStdString();
    ASSERT_EQ(list.presets.size(), 9u);
    EXPECT_EQ(list.presets.front().name, QStringLiteral("square"));
    EXPECT_EQ(list.presets.front().size, QSize(64, 48));
    EXPECT_EQ(list.presets.back().name, QStringLiteral("shop"));
    EXPECT_TRUE(list.presets.back().flatFront);
    EXPECT_FALSE(list.presets.back().transparencyAllowed);
}

// A broken file is named with the line to look at; the shipped presets, and the user's
// good entries, still work.
TEST(OutputPresetsTest, ABrokenUsersFileIsAWarningWithItsLine)
{
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("presets.json"));
    const struct {
        const char *text;
        const char *where, *mentions;
        std::size_t presets;
    } cases[] = {
        {"{\"presets\": [\n  {\"name\": \"a\", \"width\": 100, \"height\": 100},\n  {\"name\": \"b\" \"width\": 1}\n]}",
         ":3:", "not a presets file", 8},
        {"{\"presets\": [\n  {\"name\": \"wide\", \"width\": 300, \"height\": 100},\n  {\"name\": \"huge\",\n"
         "   \"width\": 9000, \"height\": 100}\n]}",
         ":3:", "\"huge\": width and height", 9},
        {"{\"presets\": [\n\n  {\"name\": \"Bad Name\", \"width\": 300, \"height\": 100}]}", ":3:", "the name must", 8},
        {"{\"presets\": [{\"name\": \"band\", \"width\": 100, \"height\": 100, \"keepFreeVertically\": 50}]}", ":1:",
         "keepFreeVertically", 8},
        {"{\"presets\": [{\"name\": \"flat\", \"width\": 100, \"height\": 100, \"flatFront\": \"yes\"}]}", ":1:",
         "flatFront must be true or false", 8},
        {"[1, 2]", ":1:", "{\"presets\": [...]}", 8},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(writeText(user, c.text));
        const OutputPresetList list = readOutputPresets(kShipped, user);
        ASSERT_EQ(list.warnings.size(), 1) << c.text;
        const QString warning = list.warnings.first();
        EXPECT_TRUE(warning.startsWith(user + QLatin1String(c.where))) << warning.toStdString();
        EXPECT_TRUE(warning.contains(QLatin1String(c.mentions))) << warning.toStdString();
        EXPECT_EQ(list.presets.size(), c.presets) << c.text;
        EXPECT_NE(list.find(QStringLiteral("retailer")), nullptr);
    }
}

TEST(OutputPresetsTest, AMissingUsersFileIsNoProblemButAMissingShippedFileIs)
{
    QTemporaryDir dir;
    EXPECT_TRUE(readOutputPresets(kShipped, dir.filePath(QStringLiteral("none.json"))).warnings.isEmpty());
    const OutputPresetList none = readOutputPresets(dir.filePath(QStringLiteral("none.json")), QString());
    EXPECT_TRUE(none.presets.empty());
    ASSERT_EQ(none.warnings.size(), 1);
    EXPECT_TRUE(none.warnings.first().contains(QLatin1String("does not exist")));
}

TEST(OutputPresetsTest, TheFlatFrontFitsInsideTheSizeCentredOnTheBackground)
{
    QImage front(20, 30, QImage::Format_RGB32);
    front.fill(QColor(200, 0, 0));
    const QImage picture = flatFrontPicture(front, QSize(100, 200), Qt::white);
    ASSERT_EQ(picture.size(), QSize(100, 200));
    // 100 x 150 in the middle, 25 px of background above and below.
    EXPECT_EQ(picture.pixel(50, 10), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(50, 190), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(0, 30), qRgb(200, 0, 0));
    EXPECT_EQ(picture.pixel(99, 170), qRgb(200, 0, 0));
}
