#pragma once
#include "scene/Device.h"
#include "scene/SceneSettings.h"

#include "base/AppPaths.h"
#include "base/SafeFiles.h"

#include <QString>
#include <functional>
#include <memory>

class Prompts;

// Why a render device could not be made. The GL side tells them apart as: no OpenGL at
// all; an OpenGL without what the scene needs (3.3 core, RGBA8 colour with a depth
// buffer); an OpenGL that failed to build the device's target or shaders.
enum class DeviceFailure { None, NoGraphics, UnsupportedFormat, CreationFailed };

struct DeviceCreation {
    std::unique_ptr<Device> device; // null or invalid means creation failed
    DeviceFailure failure = DeviceFailure::None;
    QString reason; // what went wrong, in words for the log and the command line
};

using DeviceFactory = std::function<DeviceCreation()>;

// The texts the user sees when the device cannot be created.
inline const QString kDeviceNoGraphicsText =
    QStringLiteral("There was an error initializing DirectX!. Make sure you have DirectX 8.1 or later installed.");
inline const QString kDeviceUnsupportedFormatText = QStringLiteral(
    "DirectX 8.1 initialization failed!. Make sure your graphics card supports desktop color format and windowed mode.");
inline const QString kDeviceCreationFailedText =
    QStringLiteral("DirectX 8.1 initialization failed!. Impossible to create Direct3D device.");
inline const QString kInvalidFloorTextureText = QStringLiteral("The specified file is invalid.");

// The scene's device resources: the render device with its fixed state (projection,
// first light, ambient level), the 15 face textures and the floor texture. Geometry
// (meshes, shadow proxies, the model's extra texture) is built elsewhere on top of
// device(); whoever holds mesh or texture ids from it must drop them when the device is
// released: after ReleaseDevice every id handed out is void and device() is null.
//
// Everything runs on the UI thread. No call throws; without a device every operation
// quietly does nothing (the program runs on without 3D output).
class SceneDevice {
public:
    SceneDevice(AppPaths paths, Prompts &prompts);
    ~SceneDevice();
    SceneDevice(const SceneDevice &) = delete;
    SceneDevice &operator=(const SceneDevice &) = delete;

    // Makes the device with the factory and sets the fixed state. A failure is shown
    // once (critical box with the texts above), whatever was built is released, and the
    // answer is false.
    bool InitDevice(const DeviceFactory &factory);
    // Releases the face and floor textures, then the device. Safe to call at any time,
    // also twice or after a failed InitDevice.
    void ReleaseDevice();

    // Empty name: no floor texture. A file that cannot be read as a picture falls back to
    // Wood.bmp in the data folder with the warning "The specified file is invalid.", whose
    // detail names the file, the reason and what the floor shows instead; if Wood.bmp
    // cannot be read either, the floor has no texture.
    void SetFloorTexture(const QString &fileName);
    // Loads face faceNumber's (1..15) picture, mipmapped, into slot faceNumber - 1. An
    // empty name or an unreadable file empties the slot; other face numbers are ignored.
    void LoadFaceTexture(const QString &fileName, int faceNumber);
    // The same from a picture in memory; a null picture empties the slot. False when the
    // face number is outside 1..15 or the device could not make the texture.
    bool SetFaceTexture(const QImage &picture, int faceNumber);
    // Writes the last frame drawn as a 24-bit BMP of the target's size, atomically (the
    // file is replaced only once complete). A work file passes Durability::Temporary.
    // False when there is no device or the file cannot be written.
    bool SaveViewToFile(const QString &fileName, Durability durability = Durability::Kept);

    // Null when there is no usable device.
    Device *device() const { return m_device.get(); }
    // Why the last InitDevice failed (None after a success), in the words of whoever
    // made the device: for the log and the command line, beside the box's fixed text.
    DeviceFailure failure() const { return m_failure; }
    const QString &failureReason() const { return m_failureReason; }
    const SceneTextures &textures() const { return m_textures; }

    // The fixed projection: left-handed, vertical field of view 3.14 / 4, aspect 1,
    // near 1, far 10000.
    static Mat4 fixedProjection();
    // The projection of a target of any shape that keeps the fixed projection's scale of
    // a square target of framedSide pixels: the target shows that square's centre,
    // cropped or widened. The fixed projection itself for a square of that side.
    static Mat4 projectionFor(QSize target, int framedSide);
    // The first light as the device starts with it (each frame replaces it).
    static PointLight initialLight();

private:
    // Mipmapped; the floor repeats, face pictures are clamped at their edges.
    TextureId loadTexture(const QString &fileName, TextureWrap wrap, QString *why = nullptr);
    void releaseTexture(TextureId &texture);

    AppPaths m_paths;
    Prompts &m_prompts;
    std::unique_ptr<Device> m_device;
    SceneTextures m_textures;
    DeviceFailure m_failure = DeviceFailure::None;
    QString m_failureReason;
};
