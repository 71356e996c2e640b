// The scene's device resources on the real OpenGL device (EGL surfaceless).
#include "GlTestSupport.h"

#include "scene/SceneDevice.h"
#include "scene/gl/GlDevice.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// Each test gets a fresh temporary root with the application folders under it. The SceneDevice
// reports through ScriptedPrompts, which records each message instead of showing it.
class SceneDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary folder could not be made, the fatal assertion stops the test before
        // anything writes into it.
        ASSERT_TRUE(root.isValid());
        paths = std::make_unique<AppPaths>(AppPaths::underRoot(root.path()));
        ASSERT_TRUE(paths->ensureFolders());
        // The data folder is made so that the tests can place files such as Wood.bmp in it.
        QDir().mkpath(paths->dataFolder());
        scene = std::make_unique<SceneDevice>(*paths, prompts);
    }

    // The cast is sound only because every device in these tests comes from createEglDevice. It
    // gives access to the GL-only introspection used below.
    GlDevice *gl() const { return static_cast<GlDevice *>(scene->device()); }

    QString writePicture(const QString &name, const QImage &picture)
    {
        // Pictures written here go into the temporary root, not the data folder, so they are never
        // taken for fallback files.
        const QString path = root.filePath(name);
        EXPECT_TRUE(picture.save(path, "BMP"));
        return path;
    }

    // The picture a texture holds (its full-size level).
    QImage textureImage(TextureId texture) const { return gl()->textureLevel(texture, 0); }

    QTemporaryDir root;
    std::unique_ptr<AppPaths> paths;
    ScriptedPrompts prompts;
    // Members are destroyed in reverse order of declaration, so scene goes before the prompts and
    // paths it was handed.
    std::unique_ptr<SceneDevice> scene;
};

// The factory only captures the size; InitDevice calls it later to make the EGL device.
DeviceFactory egl(QSize size = QSize(500, 500))
{
    return [size] { return createEglDevice(size); };
}

TEST_F(SceneDeviceTest, SavedViewIsA500By500BmpOfTheLastFrame)
{
    ASSERT_TRUE(scene->InitDevice(egl()));
    EXPECT_TRUE(prompts.messages.isEmpty());
    // The ARGB value 0xFF2080C0 is red 0x20, green 0x80, blue 0xC0, the same colour the solid
    // picture below is compared against.
    scene->device()->clear(0xFF2080C0u, 1.0f);
    const QString file = root.filePath("view.bmp");
    ASSERT_TRUE(scene->SaveViewToFile(file));

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // A BMP header is 54 bytes: a 14-byte file header followed by a 40-byte info header.
    const QByteArray header = raw.read(54);
    ASSERT_EQ(header.size(), 54);
    EXPECT_EQ(header.left(2), QByteArray("BM"));
    // Offset 28 is 14 + 14, the bits-per-pixel field of the info header. A value of 24 means the
    // file stores no alpha.
    EXPECT_EQ(static_cast<unsigned char>(header[28]), 24u) << "bits per pixel";

    QImageReader reader(file, "BMP");
    const QImage saved = reader.read();
    ASSERT_EQ(saved.size(), QSize(500, 500));
    EXPECT_EQ(maxChannelDifference(saved, solidPicture(500, 500, QColor(0x20, 0x80, 0xC0))), 0);
    // Only view.bmp matches the pattern, so no temporary file used while saving is left beside it.
    EXPECT_EQ(QDir(root.path()).entryList({"view.bmp*"}, QDir::Files), QStringList{"view.bmp"}) << "no temporary left";
}

TEST_F(SceneDeviceTest, SaveViewFailsCleanlyWithoutADeviceOrAFolder)
{
    EXPECT_FALSE(scene->SaveViewToFile(root.filePath("none.bmp")));
    ASSERT_TRUE(scene->InitDevice(egl(QSize(8, 8))));
    EXPECT_FALSE(scene->SaveViewToFile(root.filePath("missing-folder/view.bmp")));
    EXPECT_FALSE(QFile::exists(root.filePath("none.bmp")));
}

TEST_F(SceneDeviceTest, FixedStateProjectsWithAQuarterPiFieldOfView)
{
    ASSERT_TRUE(scene->InitDevice(egl(QSize(100, 100))));
    Device &device = *scene->device();
    device.clear(0xFF000000u, 1.0f);
    // A square 100 units away whose half-side is half the view's half-height covers
    // the middle half of the picture: pixels 25..74 on both axes.
    const float half = 0.5f * 100.0f * std::tan(3.14f / 8.0f);
    device.setMaterial(emissiveMaterial(1, 1, 1));
    const MeshId mesh = device.createMesh(quadMesh({-half, half, 100}, {half, half, 100}, {half, -half, 100},
                                                   {-half, -half, 100}));
    device.drawSubset(mesh, 0);
    const QImage frame = device.readBack();
    // The probes at 26, 73, 23 and 76 stay a pixel or two away from the edges at 25 and 74, so
    // rasterisation rounding cannot flip the result.
    EXPECT_EQ(pixelAt(frame, 26, 50).r, 255);
    EXPECT_EQ(pixelAt(frame, 73, 50).r, 255);
    EXPECT_EQ(pixelAt(frame, 23, 50).r, 0);
    EXPECT_EQ(pixelAt(frame, 50, 76).r, 0);
    EXPECT_EQ(SceneDevice::initialLight().position.z, -1500.0f);
    EXPECT_EQ(SceneDevice::initialLight().range, 2000.0f);
}

TEST_F(SceneDeviceTest, FailedCreationShowsItsTextAndLeavesNoDevice)
{
    struct Case {
        const char *name;
        DeviceFactory factory;
        QString text;
    };
    // Each case fails in its own way: a reported failure, an impossible size of -1 that makes EGL
    // creation fail, and an empty factory.
    const Case cases[] = {
        {"no OpenGL", [] { return DeviceCreation{nullptr, DeviceFailure::NoGraphics}; }, kDeviceNoGraphicsText},
        {"unsupported format", [] { return DeviceCreation{nullptr, DeviceFailure::UnsupportedFormat}; },
         "DirectX 8.1 initialization failed!. Make sure your graphics card supports desktop color format and windowed mode."},
        {"device not created", [] { return createEglDevice(QSize(-1, 10)); },
         "DirectX 8.1 initialization failed!. Impossible to create Direct3D device."},
        {"no factory", DeviceFactory{},
         "There was an error initializing DirectX!. Make sure you have DirectX 8.1 or later installed."},
    };
    // All cases share one scene, so each failed InitDevice must leave it without a device for the
    // next case to start from the same state.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompts.messages.clear();
        EXPECT_FALSE(scene->InitDevice(c.factory));
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0].text, c.text);
        EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Critical);
        EXPECT_EQ(prompts.messages[0].title, kApplicationTitle);
        EXPECT_EQ(scene->device(), nullptr);

        // The program runs on: every operation is a quiet no-op.
        scene->SetFloorTexture(writePicture("floor.bmp", solidPicture(2, 2, Qt::red)));
        scene->LoadFaceTexture(root.filePath("floor.bmp"), 1);
        EXPECT_EQ(scene->textures().floor, 0u);
        EXPECT_EQ(scene->textures().faces[0], 0u);
        EXPECT_FALSE(scene->SaveViewToFile(root.filePath("view.bmp")));
        // The count is still one: the ignored calls above added no prompt.
        EXPECT_EQ(prompts.messages.size(), 1);
        scene->ReleaseDevice();
        scene->ReleaseDevice();
    }
}

TEST_F(SceneDeviceTest, FloorTextureFallsBackToWoodWithAWarning)
{
    // Wood.bmp in the data folder is the picture used when a floor file cannot be read.
    const QImage wood = solidPicture(4, 4, QColor(150, 100, 50));
    ASSERT_TRUE(wood.save(paths->dataFile("Wood.bmp"), "BMP"));
    ASSERT_TRUE(scene->InitDevice(egl(QSize(8, 8))));
    EXPECT_EQ(scene->textures().floor, 0u) << "the device starts with no floor texture";

    const QString good = writePicture("tiles.bmp", solidPicture(4, 4, QColor(10, 200, 30)));
    scene->SetFloorTexture(good);
    ASSERT_NE(scene->textures().floor, 0u);
    EXPECT_EQ(pixelAt(textureImage(scene->textures().floor), 0, 0), (Rgba{10, 200, 30, 255}));
    // More than one level shows that the floor is mipmapped.
    EXPECT_GT(gl()->textureLevelCount(scene->textures().floor), 1);
    EXPECT_EQ(gl()->textureSampling(scene->textures().floor)->wrap, TextureWrap::Repeat) << "the floor tiles";
    EXPECT_TRUE(prompts.messages.isEmpty());

    QFile junk(root.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    // A file that is not a picture and a file that does not exist must give the same warning.
    for (const QString &bad : {junk.fileName(), root.filePath("no-such-file.bmp")}) {
        SCOPED_TRACE(bad.toStdString());
        prompts.messages.clear();
        scene->SetFloorTexture(bad);
        ASSERT_EQ(prompts.texts(), QStringList{"The specified file is invalid."});
        EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Warning);
        EXPECT_TRUE(prompts.messages[0].detail.startsWith(bad + QStringLiteral(": "))) << prompts.messages[0].detail.toStdString();
        EXPECT_TRUE(prompts.messages[0].detail.endsWith(QStringLiteral("The wood texture is used instead.")));
        ASSERT_NE(scene->textures().floor, 0u);
        EXPECT_EQ(pixelAt(textureImage(scene->textures().floor), 0, 0), (Rgba{150, 100, 50, 255}));
    }

    // "No texture".
    prompts.messages.clear();
    // An empty name means "no texture": the floor is cleared without any prompt.
    scene->SetFloorTexture(QString());
    EXPECT_EQ(scene->textures().floor, 0u);
    EXPECT_TRUE(prompts.messages.isEmpty());

    // Without Wood.bmp the warning still comes and the floor has no texture.
    ASSERT_TRUE(QFile::remove(paths->dataFile("Wood.bmp")));
    prompts.messages.clear();
    scene->SetFloorTexture(junk.fileName());
    ASSERT_EQ(prompts.texts(), QStringList{"The specified file is invalid."});
    EXPECT_TRUE(prompts.messages[0].detail.contains(QStringLiteral("the floor has no texture")));
    EXPECT_EQ(scene->textures().floor, 0u);
}

TEST_F(SceneDeviceTest, FaceTexturesFillTheirSlotsMipmapped)
{
    ASSERT_TRUE(scene->InitDevice(egl(QSize(8, 8))));
    const QString face = writePicture("Texture3.bmp", solidPicture(16, 8, QColor(0, 0, 255)));
    scene->LoadFaceTexture(face, 3);
    // Slot numbers start at 1, so slot 3 is faces[2].
    const TextureId third = scene->textures().faces[2];
    ASSERT_NE(third, 0u);
    EXPECT_EQ(gl()->textureLevelCount(third), 5); // 16x8, 8x4, 4x2, 2x1, 1x1
    EXPECT_EQ(textureImage(third).size(), QSize(16, 8));
    // A face ends at its edges; seen at a slant it is filtered anisotropically where the
    // driver offers that (llvmpipe does, up to 16).
    const std::optional<GlDevice::TextureSampling> sampling = gl()->textureSampling(third);
    ASSERT_TRUE(sampling);
    EXPECT_EQ(sampling->wrap, TextureWrap::ClampToEdge);
    EXPECT_EQ(sampling->anisotropy, gl()->maxAnisotropy());
    EXPECT_LE(gl()->maxAnisotropy(), 16.0f);
    for (std::size_t slot = 0; slot < 15; ++slot) {
        if (slot != 2) {
            EXPECT_EQ(scene->textures().faces[slot], 0u) << slot;
        }
    }

    // Loading again replaces the old texture rather than keeping both.
    scene->LoadFaceTexture(face, 3);
    EXPECT_NE(scene->textures().faces[2], 0u);
    // third still holds the old id. A level count of 0 for it shows that the device dropped that
    // texture.
    EXPECT_EQ(gl()->textureLevelCount(third), 0) << "the old texture is released";

    scene->LoadFaceTexture(face, 15);
    EXPECT_NE(scene->textures().faces[14], 0u);
    scene->LoadFaceTexture(face, 0);
    scene->LoadFaceTexture(face, 16);

    // An empty name, or a file that is no picture, empties the slot.
    scene->LoadFaceTexture(QString(), 3);
    EXPECT_EQ(scene->textures().faces[2], 0u);
    scene->LoadFaceTexture(root.filePath("missing.bmp"), 15);
    EXPECT_EQ(scene->textures().faces[14], 0u);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Releasing must also clear the face slots, and once released, a fresh InitDevice must succeed
// again.
TEST_F(SceneDeviceTest, ReleaseIsSafeTwiceAndAfterUse)
{
    ASSERT_TRUE(scene->InitDevice(egl(QSize(8, 8))));
    scene->LoadFaceTexture(writePicture("f.bmp", solidPicture(2, 2, Qt::white)), 1);
    scene->ReleaseDevice();
    EXPECT_EQ(scene->device(), nullptr);
    EXPECT_EQ(scene->textures().faces[0], 0u);
    scene->ReleaseDevice();
    // A second device can be made after the first is gone.
    EXPECT_TRUE(scene->InitDevice(egl(QSize(8, 8))));
}

} // namespace
