#include "scene/SceneDevice.h"

#include "base/Logging.h"
#include "base/Prompts.h"
#include "imaging/ImageFiles.h"

#include <QImage>

namespace {

QString failureText(DeviceFailure failure)
{
    switch (failure) {
    case DeviceFailure::UnsupportedFormat:
        return kDeviceUnsupportedFormatText;
    case DeviceFailure::CreationFailed:
        return kDeviceCreationFailedText;
    case DeviceFailure::NoGraphics:
    case DeviceFailure::None:
        break;
    }
    return kDeviceNoGraphicsText;
}

QImage readPicture(const QString &fileName, QString *why)
{
    QImage picture = LoadPictureFile(fileName, why);
    if (picture.isNull())
        qCDebug(lcScene) << "cannot read picture" << fileName << (why ? *why : QString());
    return picture;
}

} // namespace

SceneDevice::SceneDevice(AppPaths paths, Prompts &prompts)
    : m_paths(std::move(paths))
    , m_prompts(prompts)
{
}

SceneDevice::~SceneDevice()
{
    ReleaseDevice();
}

Mat4 SceneDevice::fixedProjection()
{
    return matrixPerspectiveFovLH(3.14f / 4.0f, 1.0f, 1.0f, 10000.0f);
}

Mat4 SceneDevice::projectionFor(QSize target, int framedSide)
{
    Mat4 projection = fixedProjection();
    if (target.width() == framedSide && target.height() == framedSide)
        return projection;
    // Clip space spans the target's side: a side shorter than the framed square sees a
    // narrower angle at the same pixels per unit, a longer one a wider angle.
    const double yScale = projection.m[1][1];
    projection.m[0][0] = static_cast<float>(yScale * framedSide / target.width());
    projection.m[1][1] = static_cast<float>(yScale * framedSide / target.height());
    return projection;
}

PointLight SceneDevice::initialLight()
{
    PointLight light;
    light.position = {0.0f, 0.0f, -1500.0f};
    light.diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
    light.ambient = {0.8f, 0.8f, 0.8f, 1.0f};
    light.specular = {0.4f, 0.4f, 0.4f, 1.0f};
    light.range = 2000.0f;
    light.attenuation0 = 1.0f;
    return light;
}

bool SceneDevice::InitDevice(const DeviceFactory &factory)
{
    ReleaseDevice();
    DeviceCreation creation = factory ? factory() : DeviceCreation{nullptr, DeviceFailure::NoGraphics};
    m_failure = DeviceFailure::None;
    m_failureReason.clear();
    if (!creation.device || !creation.device->isValid()) {
        DeviceFailure failure = creation.failure;
        if (failure == DeviceFailure::None)
            failure = DeviceFailure::CreationFailed;
        m_failure = failure;
        m_failureReason = creation.reason.isEmpty() ? failureText(failure) : creation.reason;
        qCWarning(lcScene) << "render device not available; running without 3D output";
        // The half-made device goes before the box is shown, as ReleaseDevice would.
        creation.device.reset();
        m_prompts.error(failureText(failure));
        return false;
    }
    m_device = std::move(creation.device);
    SetFloorTexture(QString());
    m_device->setLight(initialLight());
    m_device->setAmbient({1.0f, 1.0f, 1.0f, 1.0f});
    m_device->setTransform(TransformKind::Projection, fixedProjection());
    return true;
}

void SceneDevice::ReleaseDevice()
{
    releaseTexture(m_textures.floor);
    for (TextureId &face : m_textures.faces)
        releaseTexture(face);
    m_device.reset();
}

void SceneDevice::releaseTexture(TextureId &texture)
{
    if (texture != 0 && m_device)
        m_device->releaseTexture(texture);
    texture = 0;
}

TextureId SceneDevice::loadTexture(const QString &fileName, TextureWrap wrap, QString *why)
{
    if (!m_device || fileName.isEmpty())
        return 0;
    const QImage picture = readPicture(fileName, why);
    if (picture.isNull())
        return 0;
    return m_device->createTexture(picture, true, wrap);
}

void SceneDevice::SetFloorTexture(const QString &fileName)
{
    releaseTexture(m_textures.floor);
    if (fileName.isEmpty() || !m_device)
        return;
    QString why;
    m_textures.floor = loadTexture(fileName, TextureWrap::Repeat, &why);
    if (m_textures.floor != 0)
        return;
    const QString wood = m_paths.dataFile(QStringLiteral("Wood.bmp"));
    QString woodWhy;
    m_textures.floor = loadTexture(wood, TextureWrap::Repeat, &woodWhy);
    if (why.isEmpty())
        why = QStringLiteral("it cannot be used as a texture");
    const QString instead = m_textures.floor != 0
                                ? QStringLiteral("The wood texture is used instead.")
                                : QStringLiteral("The wood texture %1 cannot be read either (%2): the floor has no texture.")
                                      .arg(wood, woodWhy.isEmpty() ? QStringLiteral("no texture") : woodWhy);
    m_prompts.warning(kInvalidFloorTextureText, QStringLiteral("%1: %2\n%3").arg(fileName, why, instead));
}

void SceneDevice::LoadFaceTexture(const QString &fileName, int faceNumber)
{
    if (faceNumber < 1 || faceNumber > static_cast<int>(m_textures.faces.size()))
        return;
    TextureId &slot = m_textures.faces[static_cast<std::size_t>(faceNumber - 1)];
    releaseTexture(slot);
    slot = loadTexture(fileName, TextureWrap::ClampToEdge);
}

bool SceneDevice::SetFaceTexture(const QImage &picture, int faceNumber)
{
    if (faceNumber < 1 || faceNumber > static_cast<int>(m_textures.faces.size()))
        return false;
    TextureId &slot = m_textures.faces[static_cast<std::size_t>(faceNumber - 1)];
    releaseTexture(slot);
    if (picture.isNull())
        return true;
    slot = m_device ? m_device->createTexture(picture, true) : 0;
    return slot != 0;
}

bool SceneDevice::SaveViewToFile(const QString &fileName, Durability durability)
{
    if (!m_device)
        return false;
    const QImage frame = m_device->readBack();
    if (frame.isNull())
        return false;
    const SaveResult saved = SavePictureFile(frame, fileName, PictureFormat::Bmp, 0, durability);
    if (!saved)
        qCWarning(lcScene) << "cannot save the view:" << saved.error;
    return saved.ok;
}
