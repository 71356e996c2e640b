#include "scene/MeshData.h"
#include "scene/SceneMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kHalfPi = 1.5707963f;

void expectNear(const Vec3 &actual, const Vec3 &expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct PointCase {
    const char *name;
    Mat4 matrix;
    Vec3 point;
    Vec3 expected;
};

// Hand-computed images of points, row vector times matrix, left-handed.
TEST(SceneMath, TransformsMovePointsAsRowVectors)
{
    const PointCase cases[] = {
        {"rotation x quarter turn", matrixRotationX(kHalfPi), {0, 1, 0}, {0, 0, 1}},
        {"rotation y quarter turn", matrixRotationY(kHalfPi), {1, 0, 0}, {0, 0, -1}},
        {"rotation z quarter turn", matrixRotationZ(kHalfPi), {1, 0, 0}, {0, 1, 0}},
        {"scaling", matrixScaling(2, 3, 4), {1, 1, -1}, {2, 3, -4}},
        {"translation", matrixTranslation(1, 2, 3), {1, 1, 1}, {2, 3, 4}},
        // A * B applies A first: translate, then scale.
        {"translate then scale", matrixTranslation(1, 2, 3) * matrixScaling(2, 2, 2), {1, 0, 0}, {4, 4, 6}},
        {"scale then translate", matrixScaling(2, 2, 2) * matrixTranslation(1, 2, 3), {1, 0, 0}, {3, 2, 3}},
        {"look-at identity", matrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}), {1, 2, 3}, {1, 2, 3}},
        {"look-at from -z", matrixLookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0}), {0, 0, 0}, {0, 0, 10}},
        // Eye on +x looking at the origin: view x is world z, view z is -world x.
        {"look-at from +x", matrixLookAtLH({5, 0, 0}, {0, 0, 0}, {0, 1, 0}), {0, 0, 1}, {1, 0, 5}},
        {"reflect about y = 5", matrixReflect({0, 1, 0, -5}), {1, 2, 3}, {1, 8, 3}},
        {"reflect, plane not normalised", matrixReflect({0, 2, 0, -10}), {1, 2, 3}, {1, 8, 3}},
        // Direction (1, 2, 0): (0, 4, 0) slides down by 2 units of the light per 4 of height.
        {"shadow of a direction on y = 0", matrixShadow({1, 2, 0, 0}, {0, 1, 0, 0}), {0, 4, 0}, {-2, 0, 0}},
        {"shadow of a direction on y = 3", matrixShadow({0, 1, 1, 0}, {0, 1, 0, -3}), {0, 5, 0}, {0, 3, -2}},
        // Point light at (0, 10, 0): the ray through (1, 5, 0) meets y = 0 at x = 2.
        {"shadow of a point light", matrixShadow({0, 10, 0, 1}, {0, 1, 0, 0}), {1, 5, 0}, {2, 0, 0}},
    };
    for (const PointCase &c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(vec3TransformCoord(c.point, c.matrix), c.expected);
    }
}

TEST(SceneMath, PerspectiveMapsDepthToZeroOneAndDividesByW)
{
    const float fov = 3.14f / 4.0f;
    const Mat4 projection = matrixPerspectiveFovLH(fov, 1.0f, 1.0f, 10000.0f);
    EXPECT_NEAR(vec3TransformCoord({0, 0, 1}, projection).z, 0.0f, 1e-6f);
    EXPECT_NEAR(vec3TransformCoord({0, 0, 10000}, projection).z, 1.0f, 1e-5f);
    // A point on the top edge of the view at depth 100 lands on y = 1.
    const float top = 100.0f * std::tan(fov / 2.0f);
    expectNear(vec3TransformCoord({top, top, 100}, projection), {1, 1, 0.990099f});

    const Mat4 wide = matrixPerspectiveFovLH(kHalfPi, 2.0f, 1.0f, 10.0f);
    EXPECT_NEAR(wide(0, 0), 0.5f, 1e-6f);
    EXPECT_NEAR(wide(1, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(wide(2, 2), 10.0f / 9.0f, 1e-6f);
    EXPECT_EQ(wide(2, 3), 1.0f);
    EXPECT_NEAR(wide(3, 2), -10.0f / 9.0f, 1e-6f);
    EXPECT_EQ(wide(3, 3), 0.0f);
}

TEST(SceneMath, ShadowKeepsWPositiveForALightAboveTheFloor)
{
    // The frame flattens with a light direction above the floor plane; a negative w
    // would put the flattened model behind the camera and clip it away.
    const Plane floor = planeFromPoints({1, 40, 0}, {1, 40, -1}, {-1, 40, 1});
    const Mat4 shadow = matrixShadow({200, 300, -100, 0}, floor);
    const Vec3 p{10, 90, 5};
    const float w = p.x * shadow(0, 3) + p.y * shadow(1, 3) + p.z * shadow(2, 3) + shadow(3, 3);
    EXPECT_GT(w, 0.0f);
    EXPECT_NEAR(vec3TransformCoord(p, shadow).y, 40.0f, 1e-3f);
}

TEST(SceneMath, PlaneFromPointsIsNormalisedWithOutwardSign)
{
    const Plane floor = planeFromPoints({1, 7, 0}, {1, 7, -1}, {-1, 7, 1});
    EXPECT_NEAR(floor.a, 0.0f, 1e-6f);
    EXPECT_NEAR(floor.b, 1.0f, 1e-6f);
    EXPECT_NEAR(floor.c, 0.0f, 1e-6f);
    EXPECT_NEAR(floor.d, -7.0f, 1e-5f);

    // Counter-ordered points flip the normal; a tilted plane comes out unit length.
    const Plane tilted = planeFromPoints({0, 0, 0}, {0, 1, 1}, {1, 0, 0});
    EXPECT_NEAR(tilted.a, 0.0f, 1e-6f);
    EXPECT_NEAR(tilted.b, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(tilted.c, -std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(tilted.d, 0.0f, 1e-6f);
}

TEST(SceneMath, InverseUndoesACompositeAndRefusesSingular)
{
    const Mat4 m = matrixScaling(2, 0.5f, 3) * matrixRotationY(0.7f) * matrixRotationX(-1.2f)
        * matrixTranslation(300, -40, 2500);
    Mat4 inverse;
    ASSERT_TRUE(matrixInverse(m, inverse));
    const Mat4 product = m * inverse;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            // The translation row multiplies values in the thousands: float rounding there
            // is a few 1e-4.
            EXPECT_NEAR(product(row, col), row == col ? 1.0f : 0.0f, row == 3 ? 2e-3f : 1e-4f) << row << "," << col;
    }
    expectNear(vec3TransformCoord(vec3TransformCoord({1, 2, 3}, m), inverse), {1, 2, 3}, 1e-3f);

    // Inverting in place works too.
    Mat4 inPlace = matrixTranslation(1, 2, 3);
    ASSERT_TRUE(matrixInverse(inPlace, inPlace));
    EXPECT_EQ(inPlace, matrixTranslation(-1, -2, -3));

    Mat4 singular;
    EXPECT_FALSE(matrixInverse(matrixScaling(1, 0, 1), singular));
    EXPECT_EQ(singular, Mat4::identity());
}

TEST(SceneMath, ReflectionTwiceIsIdentityAndFlipsHandedness)
{
    const Mat4 mirror = matrixReflect(planeFromPoints({1, 12, 0}, {1, 12, -1}, {-1, 12, 1}));
    const Mat4 twice = mirror * mirror;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            EXPECT_NEAR(twice(row, col), row == col ? 1.0f : 0.0f, 1e-5f);
    }
    // y' = 24 - y with x and z kept.
    expectNear(vec3TransformCoord({3, 0, -2}, mirror), {3, 24, -2});
}

TEST(MeshData, BoundsCoverEveryVertex)
{
    MeshData mesh;
    EXPECT_EQ(mesh.boundsMin().x, 0.0f);
    EXPECT_EQ(mesh.boundsMax().z, 0.0f);
    mesh.vertices = {{{1, -2, 3}, {}, 0, 0}, {{-4, 5, 0}, {}, 0, 0}, {{2, 0, -6}, {}, 0, 0}};
    expectNear(mesh.boundsMin(), {-4, -2, -6});
    expectNear(mesh.boundsMax(), {2, 5, 3});
}

} // namespace
