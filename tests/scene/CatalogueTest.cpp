#include "scene/Catalogue.h"

#include <gtest/gtest.h>

TEST(Catalogue, FindsModelsByIdOrCaption)
{
    ASSERT_NE(findCoverModel(QStringLiteral("books in a box")), nullptr);
    EXPECT_EQ(findCoverModel(QStringLiteral("books in a box"))->id, 8);
    EXPECT_EQ(findCoverModel(QStringLiteral("4"))->caption, QStringLiteral("CD Cover"));
    EXPECT_EQ(findCoverModel(QStringLiteral("9")), nullptr);
    EXPECT_EQ(findCoverModel(-1), nullptr);
    EXPECT_EQ(findCoverModel(QStringLiteral("Four sided box")), nullptr);
}

TEST(Catalogue, FacesOfTheModelsThatDifferFromTheTwoSidedBox)
{
    const CoverModel &three = *findCoverModel(1);
    ASSERT_EQ(three.faces.size(), 3u);
    EXPECT_EQ(three.faces[2].caption, QStringLiteral("Top"));
    EXPECT_EQ(three.faces[2].widthText(), QStringLiteral("400"));
    EXPECT_EQ(three.faces[2].heightText(), QStringLiteral("100"));
    EXPECT_FLOAT_EQ(three.faces[2].thumbHeight, 25.0f);

    EXPECT_EQ(findCoverModel(3)->faces[1].widthText(), QStringLiteral("6"));
    EXPECT_FLOAT_EQ(findCoverModel(3)->faces[1].thumbWidth, 1.5f);

    const CoverModel &set = *findCoverModel(8);
    ASSERT_EQ(set.faces.size(), 11u);
    EXPECT_EQ(set.faces[0].caption, QStringLiteral("Box-Side"));
    EXPECT_EQ(set.faces[3].caption, QStringLiteral("Book_1-Spine"));
    EXPECT_EQ(set.faces[10].caption, QStringLiteral("Book_4-Front"));
    EXPECT_EQ(set.faces[9].widthText(), QStringLiteral("100"));
    EXPECT_EQ(set.meshFiles.first(), QStringLiteral("Box-Books_in_a_box.x"));
}

// Defaults replace everything the previous model set, keep colours and keep the
// parameters the model does not use.
TEST(Catalogue, DefaultSettingsReplaceThePreviousModelsScene)
{
    SceneSettings settings;
    settings.BackColor = 0x123456;
    applyDefaultSettings(settings, *findCoverModel(8));
    EXPECT_FLOAT_EQ(settings.ModelRotX, 85.0f);
    EXPECT_FLOAT_EQ(settings.CameraZoom, -450.0f);
    EXPECT_EQ(settings.ModelParams, (std::array<float, 5>{4, 20, 30, 25, 40}));

    settings.CameraX = 123;
    settings.ShadowStrength = 200;
    settings.ShadowSmooth = 5;
    settings.FloorVisible = settings.Reflect = false;
    applyDefaultSettings(settings, *findCoverModel(4));
    EXPECT_FLOAT_EQ(settings.CameraX, -45.0f);
    EXPECT_FLOAT_EQ(settings.ModelRotX, 0.0f);
    EXPECT_FLOAT_EQ(settings.ModelRotZ, -90.0f);
    EXPECT_EQ(settings.ReflectionLevel, 90);
    EXPECT_EQ(settings.ShadowStrength, 0);
    EXPECT_EQ(settings.ShadowSmooth, 77);
    EXPECT_TRUE(settings.FloorVisible);
    EXPECT_TRUE(settings.Reflect);
    EXPECT_EQ(settings.ModelParams, (std::array<float, 5>{-143, 47, 30, 25, 40}));
    EXPECT_EQ(settings.BackColor, 0x123456u);

    applyDefaultSettings(settings, *findCoverModel(3));
    EXPECT_FLOAT_EQ(settings.ScaleZ, 0.3495843f);
    EXPECT_FLOAT_EQ(settings.ModelParams[0], -143.0f);
}

TEST(Catalogue, IntegerSettingsRoundHalvesToEven)
{
    SceneSettings settings;
    const struct {
        float value;
        int expected;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {77.4f, 77}, {0.5f, 0}};
    for (const auto &c : cases) {
        applySliderValue(settings, Slider::ShadowSmooth, c.value);
        applySliderValue(settings, Slider::ShadowStrength, c.value);
        applySliderValue(settings, Slider::ReflectionLevel, c.value);
        EXPECT_EQ(settings.ShadowSmooth, c.expected) << c.value;
        EXPECT_EQ(settings.ShadowStrength, c.expected) << c.value;
        EXPECT_EQ(settings.ReflectionLevel, c.expected) << c.value;
    }
    applySliderValue(settings, Slider::ScaleZ, 0.3495843f);
    EXPECT_FLOAT_EQ(sliderValue(settings, Slider::ScaleZ), 0.3495843f);
}

TEST(Catalogue, ParameterRangesDependOnTheModel)
{
    EXPECT_FLOAT_EQ(sliderRange(Slider::ModelParams0, 4).minimum, -180.0f);
    EXPECT_FLOAT_EQ(sliderRange(Slider::ModelParams0, 8).maximum, 4.0f);
    EXPECT_FLOAT_EQ(sliderRange(Slider::ModelParams0 + 1, 4).maximum, 250.0f);
    EXPECT_FLOAT_EQ(sliderRange(Slider::ModelParams0 + 1, 8).maximum, 100.0f);
    EXPECT_FLOAT_EQ(sliderRange(Slider::CameraZoom, 0).maximum, -250.0f);
}
