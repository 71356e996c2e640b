#include "scene/MeshFile.h"
#include "scene/ModelGeometry.h"
#include "support/MeshFixtures.h"
#include "support/RecordingDevice.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(writeFixtureDataFolder(m_dir.path()));
    }
    QString file(const char *name) const { return m_dir.path() + QLatin1Char('/') + QLatin1String(name); }

    QTemporaryDir m_dir;
    RecordingDevice m_device;
    ScriptedPrompts m_prompts;
};

} // namespace

// A .x box comes out in the left-handed frame with its parts, its materials in file
// order, outward normals and clockwise front faces (cross of the edges along the normal).
TEST_F(GeometryTest, MeshFileKeepsPartsMaterialsAndWinding)
{
    BoxFixture box{{-10, 0, 5}, {30, 20, 45}, {0, 1, 2, 2, 1, 0},
                   {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 1}}};
    ASSERT_TRUE(writeBoxX(file("odd.x"), box));
    QString error;
    const std::optional<MeshData> mesh = loadMeshFile(file("odd.x"), &error);
    ASSERT_TRUE(mesh) << error.toStdString();

    EXPECT_FLOAT_EQ(mesh->boundsMin().x, -10);
    EXPECT_FLOAT_EQ(mesh->boundsMin().z, 5);
    EXPECT_FLOAT_EQ(mesh->boundsMax().y, 20);
    EXPECT_FLOAT_EQ(mesh->boundsMax().z, 45);
    ASSERT_EQ(mesh->materials.size(), 3u);
    EXPECT_FLOAT_EQ(mesh->materials[0].diffuse.r, 1);
    EXPECT_FLOAT_EQ(mesh->materials[1].diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(mesh->materials[2].diffuse.b, 1);
    ASSERT_EQ(mesh->parts.size(), 3u);
    for (const MeshPart &part : mesh->parts)
        EXPECT_EQ(part.indexCount, 12u) << "part " << part.part;

    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        const MeshVertex &a = mesh->vertices[mesh->indices[t]];
        const MeshVertex &b = mesh->vertices[mesh->indices[t + 1]];
        const MeshVertex &c = mesh->vertices[mesh->indices[t + 2]];
        const Vec3 n = vec3Cross({b.position.x - a.position.x, b.position.y - a.position.y, b.position.z - a.position.z},
                             {c.position.x - a.position.x, c.position.y - a.position.y, c.position.z - a.position.z});
        EXPECT_GT(n.x * a.normal.x + n.y * a.normal.y + n.z * a.normal.z, 0) << "triangle " << t / 3;
    }
    // The front (-z) side's top-left corner keeps v = 0.
    bool found = false;
    for (const MeshVertex &v : mesh->vertices) {
        if (v.normal.z < -0.5f && v.position.x < -9 && v.position.y > 19) {
            EXPECT_NEAR(v.u, 0, 1e-5);
            EXPECT_NEAR(v.v, 0, 1e-5);
            found = true;
        }
    }
    EXPECT_TRUE(found);

    EXPECT_FALSE(loadMeshFile(file("missing.x"), &error));
    QFile junk(file("junk.x"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is no mesh");
    junk.close();
    EXPECT_FALSE(loadMeshFile(file("junk.x")));
}

TEST_F(GeometryTest, CdBuildsThreeMeshesTwoBoxesAndTheDisc)
{
    ModelGeometry geometry(&m_device, m_dir.path(), &m_prompts);
    ASSERT_TRUE(geometry.BuildModelGeometry(4));
    EXPECT_TRUE(m_prompts.messages.isEmpty());
    for (int k = 0; k < 3; ++k)
        EXPECT_NE(geometry.mesh(k), 0u) << k;
    EXPECT_NE(geometry.pagesTexture(), 0u);
    ASSERT_NE(geometry.material(0, 3), nullptr);
    EXPECT_FLOAT_EQ(geometry.material(0, 0)->diffuse.a, 0.3f);

    const MeshData &base = m_device.liveMeshes.at(geometry.proxy(0));
    EXPECT_FLOAT_EQ(base.boundsMax().x, 71);
    EXPECT_FLOAT_EQ(base.boundsMin().y, -5);
    const MeshData &disc = m_device.liveMeshes.at(geometry.proxy(2));
    EXPECT_NEAR(disc.boundsMax().x, 46.5, 1e-3);
    EXPECT_NEAR(disc.boundsMin().y, -46.5, 0.5);
    EXPECT_NEAR(disc.boundsMax().z - disc.boundsMin().z, 0.01, 1e-5);
}

TEST_F(GeometryTest, MissingDiscReportsOnceAndKeepsCaseAndLid)
{
    ASSERT_TRUE(QFile::remove(file("CD.x")));
    ModelGeometry geometry(&m_device, m_dir.path(), &m_prompts);
    EXPECT_FALSE(geometry.BuildModelGeometry(4));
    ASSERT_EQ(m_prompts.messages.size(), 1);
    EXPECT_EQ(m_prompts.messages[0].text, QStringLiteral("An error has ocurred while initializing 3D geometry"));
    EXPECT_EQ(m_prompts.messages[0].icon, PromptIcon::Critical);
    EXPECT_NE(geometry.mesh(0), 0u);
    EXPECT_NE(geometry.mesh(1), 0u);
    EXPECT_EQ(geometry.mesh(2), 0u);
}

// The box set reads its book first: without the book the box is not loaded either.
TEST_F(GeometryTest, BoxSetLoadsTheBookBeforeTheBox)
{
    ASSERT_TRUE(QFile::remove(file("Book-Books_in_a_box.x")));
    ModelGeometry geometry(&m_device, m_dir.path(), &m_prompts);
    EXPECT_FALSE(geometry.BuildModelGeometry(8));
    EXPECT_EQ(m_prompts.messages.size(), 1);
    EXPECT_EQ(geometry.mesh(0), 0u);
    EXPECT_EQ(geometry.mesh(1), 0u);
}

TEST_F(GeometryTest, ShadowBoxIsCentredEvenWhenTheMeshIsNot)
{
    ASSERT_TRUE(writeBoxX(file("Box.x"), {{10, -20, 0}, {50, 40, 10}, {0, 1, 2, 3, 4, 5}, std::vector<Colour4>(6, {1, 1, 1, 1})}));
    ModelGeometry geometry(&m_device, m_dir.path(), &m_prompts);
    ASSERT_TRUE(geometry.BuildModelGeometry(0));
    const MeshData &proxy = m_device.liveMeshes.at(geometry.proxy(0));
    EXPECT_FLOAT_EQ(proxy.boundsMin().x, -20);
    EXPECT_FLOAT_EQ(proxy.boundsMax().x, 20);
    EXPECT_FLOAT_EQ(proxy.boundsMin().y, -30);
    EXPECT_FLOAT_EQ(proxy.boundsMax().z, 5);
    EXPECT_FLOAT_EQ(geometry.proxyCentre(0).x, 30);
}

TEST_F(GeometryTest, RebuildingAndReleasingLeaveNothingBehind)
{
    {
        ModelGeometry geometry(&m_device, m_dir.path(), &m_prompts);
        ASSERT_TRUE(geometry.BuildModelGeometry(4));
        const std::size_t meshes = m_device.liveMeshes.size();
        ASSERT_TRUE(geometry.BuildModelGeometry(4));
        EXPECT_EQ(m_device.liveMeshes.size(), meshes);
        EXPECT_EQ(m_device.liveTextures.size(), 1u);

        // The magazine leaves mesh 1 empty; a box keeps the extra texture it found.
        ASSERT_TRUE(geometry.BuildModelGeometry(3));
        EXPECT_EQ(geometry.mesh(1), 0u);
        const TextureId pages = geometry.pagesTexture();
        ASSERT_TRUE(geometry.BuildModelGeometry(0));
        EXPECT_EQ(geometry.pagesTexture(), pages);
        EXPECT_EQ(m_device.liveTextures.size(), 1u);
        EXPECT_FALSE(geometry.BuildModelGeometry(9));
    }
    EXPECT_TRUE(m_device.liveMeshes.empty());
    EXPECT_TRUE(m_device.liveTextures.empty());
    EXPECT_TRUE(m_prompts.messages.isEmpty());
}

TEST_F(GeometryTest, DeviceFailuresAreReportedOnce)
{
    m_device.meshesBeforeFailure = 1; // the case loads, the lid does not
    ModelGeometry geometry(&m_device, m_dir.path(), &m_prompts);
    EXPECT_FALSE(geometry.BuildModelGeometry(4));
    EXPECT_EQ(m_prompts.messages.size(), 1);
    EXPECT_NE(geometry.mesh(0), 0u);
    EXPECT_EQ(geometry.proxy(0), 0u);

    m_device.valid = false;
    EXPECT_FALSE(geometry.BuildModelGeometry(0));
    EXPECT_EQ(m_prompts.messages.size(), 2);
}

TEST(ModelCorners, OrderAndTransform)
{
    MeshData mesh;
    mesh.vertices = {{{-1, -2, -3}, {}, 0, 0}, {{4, 5, 6}, {}, 0, 0}};
    const std::array<Vec3, 8> corners = ModelCorners(mesh, matrixTranslation(10, 0, 0) * matrixScaling(2, 1, 1));
    const Vec3 expected[8] = {{18, -2, -3}, {28, -2, -3}, {18, 5, -3}, {28, 5, -3},
                              {18, -2, 6},  {28, -2, 6},  {18, 5, 6},  {28, 5, 6}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(corners[static_cast<std::size_t>(i)].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(corners[static_cast<std::size_t>(i)].y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(corners[static_cast<std::size_t>(i)].z, expected[i].z) << i;
    }
}
