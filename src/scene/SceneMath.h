#pragma once
#include <array>

// The scene's matrix and vector helpers, with the row-vector conventions the scene
// code is written in: a point is a row vector multiplied from the left, so in A * B the
// transform A acts first; matrices are left-handed; m[row][col], translation in row 3.
// The GL device uploads them transposed.

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// Plane a*x + b*y + c*z + d = 0.
struct Plane {
    float a = 0, b = 0, c = 0, d = 0;
};

struct Mat4 {
    std::array<std::array<float, 4>, 4> m{};

    static Mat4 identity();
    float &operator()(int row, int col) { return m[row][col]; }
    float operator()(int row, int col) const { return m[row][col]; }
};

Mat4 operator*(const Mat4 &a, const Mat4 &b);
bool operator==(const Mat4 &a, const Mat4 &b);

Mat4 matrixLookAtLH(const Vec3 &eye, const Vec3 &at, const Vec3 &up);
Mat4 matrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
Mat4 matrixRotationX(float radians);
Mat4 matrixRotationY(float radians);
Mat4 matrixRotationZ(float radians);
Mat4 matrixScaling(float sx, float sy, float sz);
Mat4 matrixTranslation(float tx, float ty, float tz);
// false when the matrix is singular (result left as identity).
bool matrixInverse(const Mat4 &m, Mat4 &inverse);
// Reflection about the plane (normalised first).
Mat4 matrixReflect(const Plane &plane);
// Flattens geometry onto the plane along the light: w = 0 a direction, w = 1 a point.
Mat4 matrixShadow(const Vec4 &light, const Plane &plane);
Plane planeFromPoints(const Vec3 &a, const Vec3 &b, const Vec3 &c);
Vec3 vec3Subtract(const Vec3 &a, const Vec3 &b);
Vec3 vec3Cross(const Vec3 &a, const Vec3 &b);
float vec3Dot(const Vec3 &a, const Vec3 &b);
// Transforms a point (w = 1) and divides by the resulting w.
Vec3 vec3TransformCoord(const Vec3 &v, const Mat4 &m);

// Degrees to radians the way the scene has always converted them: degrees * 3.14 / 180.
inline float sceneRadians(float degrees)
{
    return degrees * 3.14f / 180.0f;
}
