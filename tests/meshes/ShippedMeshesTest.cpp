// Checks the shipped meshes and textures the way the program reads them: Assimp with
// aiProcess_ConvertToLeftHanded (which undoes the importer's own right-handed
// conversion), so positions, windings and uvs come out in the scene's left-handed
// frame with v = 0 at the top of the picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct V3 {
    float x = 0, y = 0, z = 0;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct Corner {
    V3 p, n;
    float u = 0, v = 0;
};
struct Triangle {
    std::array<Corner, 3> c;
    int part = 0;
};

struct Box3 {
    V3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    V3 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    void add(V3 p)
    {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

// One shipped file as the program sees it.
struct Loaded {
    bool ok = false;
    std::string error;
    unsigned materialCount = 0;
    std::vector<std::array<float, 4>> diffuse; // per material
    std::vector<unsigned> meshMaterials;       // material index of each Assimp mesh
    std::vector<Triangle> triangles;
    bool allHaveNormals = true, allHaveUvs = true;

    Box3 bounds(int part = -1) const
    {
        Box3 b;
        for (const Triangle &t : triangles)
            if (part < 0 || t.part == part)
                for (const Corner &c : t.c)
                    b.add(c.p);
        return b;
    }
    std::set<int> parts() const
    {
        std::set<int> s;
        for (const Triangle &t : triangles)
            s.insert(t.part);
        return s;
    }
};

QString dataPath(const char *name)
{
    return QStringLiteral(VANTREL_BUILD_DATA_DIR "/") + QString::fromLatin1(name);
}

Loaded load(const char *name, unsigned extraFlags = 0)
{
    Loaded out;
    Assimp::Importer importer;
    const std::string path = QFile::encodeName(dataPath(name)).toStdString();
    const aiScene *scene = importer.ReadFile(path, aiProcess_ConvertToLeftHanded | aiProcess_Triangulate
                                                       | aiProcess_SortByPType | extraFlags);
    if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
        out.error = importer.GetErrorString();
        return out;
    }
    out.ok = true;
    out.materialCount = scene->mNumMaterials;
    for (unsigned m = 0; m < scene->mNumMaterials; ++m) {
        aiColor4D d(0, 0, 0, 0);
        scene->mMaterials[m]->Get(AI_MATKEY_COLOR_DIFFUSE, d);
        out.diffuse.push_back({d.r, d.g, d.b, d.a});
    }
    // Our files hold no frames: every mesh sits in the root with an identity transform.
    EXPECT_TRUE(scene->mRootNode->mTransformation.IsIdentity()) << name;
    EXPECT_EQ(scene->mRootNode->mNumChildren, 0u) << name;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        const aiMesh &mesh = *scene->mMeshes[i];
        out.meshMaterials.push_back(mesh.mMaterialIndex);
        out.allHaveNormals = out.allHaveNormals && mesh.HasNormals();
        out.allHaveUvs = out.allHaveUvs && mesh.HasTextureCoords(0);
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace &face = mesh.mFaces[f];
            if (face.mNumIndices != 3)
                continue;
            Triangle t;
            t.part = static_cast<int>(mesh.mMaterialIndex);
            for (int k = 0; k < 3; ++k) {
                const unsigned v = face.mIndices[k];
                Corner &c = t.c[k];
                c.p = {mesh.mVertices[v].x, mesh.mVertices[v].y, mesh.mVertices[v].z};
                if (mesh.HasNormals())
                    c.n = {mesh.mNormals[v].x, mesh.mNormals[v].y, mesh.mNormals[v].z};
                if (mesh.HasTextureCoords(0)) {
                    c.u = mesh.mTextureCoords[0][v].x;
                    c.v = mesh.mTextureCoords[0][v].y;
                }
            }
            out.triangles.push_back(t);
        }
    }
    return out;
}

// Cross product of the edges: with clockwise front faces in a left-handed frame this
// points to the side the triangle is seen from.
V3 faceDirection(const Triangle &t)
{
    return cross(t.c[1].p - t.c[0].p, t.c[2].p - t.c[0].p);
}
V3 meanNormal(const Triangle &t)
{
    return t.c[0].n + t.c[1].n + t.c[2].n;
}
// Signed area in picture space (u right, v down): positive when the picture appears
// unmirrored on a clockwise front face.
float uvArea(const Triangle &t)
{
    return (t.c[1].u - t.c[0].u) * (t.c[2].v - t.c[0].v) - (t.c[2].u - t.c[0].u) * (t.c[1].v - t.c[0].v);
}

struct FileSpec {
    const char *name;
    unsigned materials;       // one per part
    std::set<int> textured;   // parts that carry a picture
    V3 lo, hi;                // expected bounds
    float tolerance;
};

// Parts and material counts as the frame draws them; sizes as the default scale
// sliders and the fixed offsets of the frame imply.
const std::vector<FileSpec> &specs()
{
    static const std::vector<FileSpec> table = {
        {"Box.x", 6, {0, 1, 2, 3, 4, 5}, {-50, -50, -50}, {50, 50, 50}, 0.01f},
        {"bookcover-1.x", 4, {0, 1, 2, 3}, {-50, -50, -25}, {50, 50, 25}, 0.01f},
        {"bookcover-2.x", 4, {0, 1, 2, 3}, {-50, -50, -2.5f}, {50, 50, 2.5f}, 0.01f},
        {"specialreport.x", 1, {}, {-5.5f, -1, -5.5f}, {5.5f, 1, 5.5f}, 0.6f},
        {"CDbase.x", 5, {1, 2, 4}, {-48.5f, -4, -55}, {48.5f, 1, 55}, 1.0f},
        {"CDCap.x", 2, {1}, {-49.4f, -3.6f, -56}, {49.4f, 1, 54.9f}, 0.3f},
        {"CD.x", 1, {0}, {-46.5f, -0.45f, -46.5f}, {46.5f, 0.45f, 46.5f}, 0.1f},
        {"Box-Books_in_a_box.x", 6, {1, 2, 3, 4, 5}, {-50, -50, -50}, {50, 50, 50}, 0.01f},
        {"Book-Books_in_a_box.x", 4, {0, 1, 2, 3}, {1, -99, -11}, {99.5f, -2.2f, 12}, 0.6f},
    };
    return table;
}

void PrintTo(const FileSpec &spec, std::ostream *os)
{
    *os << spec.name;
}

class ShippedMesh : public ::testing::TestWithParam<FileSpec> {};

TEST_P(ShippedMesh, PartsMaterialsAndSize)
{
    const FileSpec &spec = GetParam();
    const Loaded mesh = load(spec.name);
    ASSERT_TRUE(mesh.ok) << spec.name << ": " << mesh.error;
    EXPECT_EQ(mesh.materialCount, spec.materials);
    EXPECT_TRUE(mesh.allHaveNormals);
    EXPECT_TRUE(mesh.allHaveUvs);

    // Every part number is present, carried by exactly one Assimp mesh.
    std::set<int> expectedParts;
    for (unsigned i = 0; i < spec.materials; ++i)
        expectedParts.insert(static_cast<int>(i));
    EXPECT_EQ(mesh.parts(), expectedParts);
    std::vector<unsigned> meshMaterials = mesh.meshMaterials;
    std::sort(meshMaterials.begin(), meshMaterials.end());
    EXPECT_TRUE(std::adjacent_find(meshMaterials.begin(), meshMaterials.end()) == meshMaterials.end());

    const Box3 b = mesh.bounds();
    const float tol = spec.tolerance;
    EXPECT_NEAR(b.lo.x, spec.lo.x, tol);
    EXPECT_NEAR(b.lo.y, spec.lo.y, tol);
    EXPECT_NEAR(b.lo.z, spec.lo.z, tol);
    EXPECT_NEAR(b.hi.x, spec.hi.x, tol);
    EXPECT_NEAR(b.hi.y, spec.hi.y, tol);
    EXPECT_NEAR(b.hi.z, spec.hi.z, tol);
}

TEST_P(ShippedMesh, ClockwiseFrontFacesAgreeWithNormals)
{
    const FileSpec &spec = GetParam();
    const Loaded mesh = load(spec.name);
    ASSERT_TRUE(mesh.ok) << mesh.error;
    int wrong = 0, degenerate = 0;
    for (const Triangle &t : mesh.triangles) {
        const V3 f = faceDirection(t);
        if (dot(f, f) < 1e-10f)
            ++degenerate;
        else if (dot(f, meanNormal(t)) <= 0)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0) << spec.name;
    EXPECT_EQ(degenerate, 0) << spec.name;
}

TEST_P(ShippedMesh, PicturesFitAndAreNotMirrored)
{
    const FileSpec &spec = GetParam();
    const Loaded mesh = load(spec.name);
    ASSERT_TRUE(mesh.ok) << mesh.error;
    int outside = 0, mirrored = 0;
    for (const Triangle &t : mesh.triangles) {
        if (!spec.textured.count(t.part))
            continue;
        for (const Corner &c : t.c)
            if (c.u < -1e-4f || c.u > 1 + 1e-4f || c.v < -1e-4f || c.v > 1 + 1e-4f)
                ++outside;
        if (uvArea(t) < -1e-7f)
            ++mirrored;
    }
    EXPECT_EQ(outside, 0) << spec.name;
    EXPECT_EQ(mirrored, 0) << spec.name;
}

std::string testNameOf(const ::testing::TestParamInfo<FileSpec> &param)
{
    std::string name = param.param.name;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedMesh, ::testing::ValuesIn(specs()), testNameOf);

// The point of the part with the given uv on the part's triangles (nearest corner).
V3 pointWithUv(const Loaded &mesh, int part, float u, float v)
{
    V3 best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Triangle &t : mesh.triangles)
        if (t.part == part)
            for (const Corner &c : t.c) {
                const float d = std::hypot(c.u - u, c.v - v);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = c.p;
                }
            }
    return best;
}

void expectNear(V3 actual, V3 expected, float tol, const std::string &what)
{
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// Where each picture's top-left and bottom-right corners land: front pictures face the
// camera (-z) with the spine on the left (-x), pictures read upright from outside.
TEST(ShippedMeshPlacement, PictureCornersSitWhereTheFrameExpects)
{
    struct Case {
        const char *file;
        int part;
        V3 topLeft, bottomRight;
        float tol;
    };
    const Case cases[] = {
        {"Box.x", 2, {-50, 50, -50}, {50, -50, -50}, 0.01f},   // front
        {"Box.x", 5, {50, 50, 50}, {-50, -50, 50}, 0.01f},     // back
        {"Box.x", 0, {-50, 50, 50}, {-50, -50, -50}, 0.01f},   // left side (spine)
        {"Box.x", 4, {50, 50, -50}, {50, -50, 50}, 0.01f},     // right side
        {"Box.x", 1, {-50, 50, 50}, {50, 50, -50}, 0.01f},     // top, front edge at the bottom
        {"bookcover-1.x", 1, {-47, 50, -25}, {50, -50, -25}, 0.01f},
        {"bookcover-1.x", 3, {50, 50, 25}, {-47, -50, 25}, 0.01f},
        {"bookcover-1.x", 0, {-47, 50, 25}, {-47, -50, -25}, 0.01f},
        {"bookcover-2.x", 1, {-50, 50, -2.5f}, {50, -50, -2.5f}, 0.01f},
        {"bookcover-2.x", 0, {-50, 50, 2.5f}, {-50, -50, -2.5f}, 0.01f},
        {"Box-Books_in_a_box.x", 2, {-50, 50, -50}, {50, -50, -50}, 0.01f},
        {"Box-Books_in_a_box.x", 5, {-50, 50, 50}, {-50, -50, -50}, 0.01f},
        {"Box-Books_in_a_box.x", 1, {-50, 50, -50}, {50, 50, 50}, 0.01f},   // top, open side nearest
        // The boxed book: spine out of the box (+x), front cover at +z.
        {"Book-Books_in_a_box.x", 3, {97.4f, -2.2f, -11}, {97.4f, -99, 12}, 0.6f},
        {"Book-Books_in_a_box.x", 0, {97.4f, -2.2f, 12}, {1.6f, -99, 12}, 0.6f},
    };
    for (const Case &c : cases) {
        const Loaded mesh = load(c.file);
        ASSERT_TRUE(mesh.ok) << c.file;
        const std::string what = std::string(c.file) + " part " + std::to_string(c.part);
        expectNear(pointWithUv(mesh, c.part, 0, 0), c.topLeft, c.tol, what + " top-left");
        expectNear(pointWithUv(mesh, c.part, 1, 1), c.bottomRight, c.tol, what + " bottom-right");
    }
}

// The box is convex: every triangle of every part faces away from its centre.
TEST(ShippedMeshPlacement, BoxNormalsPointOutwards)
{
    for (const char *file : {"Box.x", "bookcover-2.x"}) {
        const Loaded mesh = load(file);
        ASSERT_TRUE(mesh.ok);
        for (const Triangle &t : mesh.triangles) {
            const V3 centre = t.c[0].p + t.c[1].p + t.c[2].p;
            EXPECT_GT(dot(meanNormal(t), centre), 0) << file << " part " << t.part;
        }
    }
}

// A hard cover's boards stand out beyond the page block on the three open sides.
TEST(ShippedMeshPlacement, HardCoverBoardsOverhangThePages)
{
    const Loaded mesh = load("bookcover-1.x");
    ASSERT_TRUE(mesh.ok);
    const Box3 pages = mesh.bounds(2);
    const Box3 front = mesh.bounds(1);
    EXPECT_GT(front.hi.x - pages.hi.x, 1.0f);
    EXPECT_GT(front.hi.y - pages.hi.y, 1.0f);
    EXPECT_GT(pages.lo.y - front.lo.y, 1.0f);
    EXPECT_GT(pages.lo.z, front.lo.z);
}

// The CD case: the closed lid (the frame adds (0, 3, 1) at angle 0) covers the base
// from above; the disc, lifted by 1, lies between tray and lid and inside the case.
TEST(ShippedMeshPlacement, CdCaseLidAndDiscFit)
{
    const Loaded base = load("CDbase.x");
    const Loaded lid = load("CDCap.x");
    const Loaded disc = load("CD.x");
    ASSERT_TRUE(base.ok && lid.ok && disc.ok);
    const Box3 b = base.bounds();
    Box3 l = lid.bounds();
    l.lo = l.lo + V3{0, 3, 1};
    l.hi = l.hi + V3{0, 3, 1};
    EXPECT_LE(l.lo.x, b.lo.x);
    EXPECT_GE(l.hi.x, b.hi.x);
    EXPECT_LE(l.lo.z, b.lo.z + 0.01f);
    EXPECT_GE(l.hi.z, b.hi.z);
    const Box3 booklet = lid.bounds(1);
    EXPECT_GT(booklet.lo.y + 3, b.hi.y) << "booklet above the base";

    const Box3 d = disc.bounds();
    EXPECT_GT(d.lo.y + 1, base.bounds(3).hi.y - 0.01f) << "disc rests on the tray's hub";
    EXPECT_LT(d.hi.y + 1, lid.bounds(1).lo.y + 3) << "disc below the closed lid";
    EXPECT_LT(d.hi.x, b.hi.x);
    EXPECT_LT(d.hi.z, b.hi.z);
    // The hinge: the lid turns about its own line y = 0, z = -55, which must be its
    // edge at the hinge side.
    EXPECT_NEAR(lid.bounds(0).lo.z, -56, 0.5f);
    // Clear plastic is translucent, the textured and tray materials are opaque.
    ASSERT_GE(base.diffuse.size(), 4u);
    EXPECT_LT(base.diffuse[0][3], 0.5f);
    EXPECT_FLOAT_EQ(base.diffuse[1][3], 1.0f);
    EXPECT_FLOAT_EQ(base.diffuse[3][3], 1.0f);
    EXPECT_LT(lid.diffuse[0][3], 0.5f);
    EXPECT_FLOAT_EQ(disc.diffuse[0][3], 1.0f);
}

// Books in a box: book m is drawn at (P - 50, 50, 25 m - 63). Pushed in (P = 0) the
// four books fit inside the box walls without touching each other; pulled out fully
// (P = 100) they clear the box.
TEST(ShippedMeshPlacement, BoxedBooksFitSideBySide)
{
    const Loaded box = load("Box-Books_in_a_box.x");
    const Loaded book = load("Book-Books_in_a_box.x");
    ASSERT_TRUE(box.ok && book.ok);
    const Box3 outer = box.bounds();
    const Box3 inside = box.bounds(0);
    const Box3 b = book.bounds();
    // The box's floor: the inside face that looks up.
    float floorY = std::numeric_limits<float>::max();
    for (const Triangle &t : box.triangles)
        if (t.part == 0 && t.c[0].n.y > 0.99f)
            floorY = std::min(floorY, t.c[0].p.y);
    float previousHi = -std::numeric_limits<float>::max();
    for (int m = 1; m <= 4; ++m) {
        const V3 at{0 - 50.0f, 50.0f, 25.0f * m - 63.0f};
        const V3 lo = b.lo + at, hi = b.hi + at;
        EXPECT_GT(lo.x, outer.lo.x) << m;
        EXPECT_LE(hi.x, outer.hi.x) << m;
        EXPECT_NEAR(lo.y, floorY, 0.01f) << m << ": the book stands on the box's floor";
        EXPECT_LT(hi.y, outer.hi.y) << m;
        EXPECT_GT(lo.z, outer.lo.z) << m;
        EXPECT_LT(hi.z, outer.hi.z) << m;
        EXPECT_GT(lo.z, previousHi) << m;
        previousHi = hi.z;
        EXPECT_GE(b.lo.x + 100.0f - 50.0f, outer.hi.x - 0.01f) << "fully out at P = 100";
    }
    // The inside (part 0) is open towards +x, where the spines face.
    EXPECT_NEAR(inside.hi.x, 50, 0.01f);
    EXPECT_GT(book.bounds(3).hi.x, book.bounds(2).hi.x + 1) << "spine on the +x side";
    EXPECT_GE(book.bounds(3).lo.x, book.bounds(2).hi.x - 0.01f) << "spine on the +x side";
}

// Special report: one ring loops around the cover's spine edge. The frame puts it at
// x = -51 * ScaleX, y = 3 i - 50 (i = 1 ..), scaled by ScaleZ in x and z, the cover
// being bookcover-2.x scaled by (ScaleX, ScaleY, ScaleZ).
TEST(ShippedMeshPlacement, BindingRingLoopsAroundTheSpine)
{
    const Loaded ring = load("specialreport.x");
    const Loaded cover = load("bookcover-2.x");
    ASSERT_TRUE(ring.ok && cover.ok);
    const Box3 r = ring.bounds();
    EXPECT_LT(r.hi.y - r.lo.y, 3.0f) << "rings 3 apart must not touch";
    EXPECT_GT(r.hi.y - r.lo.y, 1.0f);
    for (const float scaleZ : {0.3495843f, 1.0f, 1.4002f}) {
        const float scaleX = 0.875f;
        const float coverHalfThickness = cover.bounds().hi.z * scaleZ;
        const float spineEdge = cover.bounds().lo.x * scaleX;
        const float centre = -51 * scaleX;
        // The hole in the ring: its innermost points along z and x.
        float innerZ = std::numeric_limits<float>::max(), innerXRight = std::numeric_limits<float>::max();
        for (const Triangle &t : ring.triangles)
            for (const Corner &c : t.c) {
                if (std::fabs(c.p.x) < 0.5f)
                    innerZ = std::min(innerZ, std::fabs(c.p.z));
                if (std::fabs(c.p.z) < 0.5f && c.p.x > 0)
                    innerXRight = std::min(innerXRight, c.p.x);
            }
        EXPECT_GT(innerZ * scaleZ, coverHalfThickness) << "ring clears the cover, ScaleZ " << scaleZ;
        EXPECT_GT(centre + innerXRight * scaleZ, spineEdge) << "ring passes through the cover, ScaleZ " << scaleZ;
        EXPECT_LT(centre + r.lo.x * scaleZ, spineEdge) << "ring reaches round the spine, ScaleZ " << scaleZ;
    }
}

// A loader that merges duplicate materials or joins vertices must keep every part.
TEST(ShippedMeshPlacement, PartsSurviveMaterialMergingAndVertexJoining)
{
    for (const FileSpec &spec : specs()) {
        const Loaded mesh = load(spec.name, aiProcess_RemoveRedundantMaterials | aiProcess_JoinIdenticalVertices
                                                | aiProcess_ValidateDataStructure);
        ASSERT_TRUE(mesh.ok) << spec.name << ": " << mesh.error;
        EXPECT_EQ(mesh.materialCount, spec.materials) << spec.name;
        EXPECT_EQ(mesh.parts().size(), spec.materials) << spec.name;
    }
}

TEST(ShippedTextures, LoadAsTexturesWithTheirFeatures)
{
    struct Case {
        const char *name;
        int size;
    };
    for (const Case &c : {Case{"Pages.bmp", 256}, Case{"CDCover.bmp", 512}, Case{"Wood.bmp", 512}}) {
        QImage image(dataPath(c.name));
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(image.width(), c.size) << c.name;
        EXPECT_EQ(image.height(), c.size) << c.name;
        EXPECT_FALSE(image.hasAlphaChannel()) << c.name;
        // Not a flat colour: the darkest and lightest grey levels are well apart.
        int lo = 255, hi = 0;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7) {
                const int g = qGray(image.pixel(x, y));
                lo = std::min(lo, g);
                hi = std::max(hi, g);
            }
        EXPECT_GT(hi - lo, 20) << c.name;
    }
}

// Mean absolute difference of two rows (or columns) of an image.
double lineDifference(const QImage &image, bool rows, int a, int b)
{
    double sum = 0;
    const int n = rows ? image.width() : image.height();
    for (int i = 0; i < n; ++i) {
        const QRgb p = rows ? image.pixel(i, a) : image.pixel(a, i);
        const QRgb q = rows ? image.pixel(i, b) : image.pixel(b, i);
        sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
    return sum / n;
}

// The floor repeats Wood.bmp 100 times: its last row and column must continue into the
// first as smoothly as neighbouring rows and columns continue into each other.
TEST(ShippedTextures, WoodTilesWithoutSeams)
{
    QImage wood(dataPath("Wood.bmp"));
    ASSERT_FALSE(wood.isNull());
    const int w = wood.width(), h = wood.height();
    for (const bool rows : {true, false}) {
        const int n = rows ? h : w;
        double typical = 0;
        for (int i = 1; i < n; ++i)
            typical += lineDifference(wood, rows, i - 1, i);
        typical /= n - 1;
        EXPECT_LT(lineDifference(wood, rows, n - 1, 0), 2.5 * typical + 1) << (rows ? "rows" : "columns");
    }
}

} // namespace
