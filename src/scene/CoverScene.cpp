#include "scene/CoverScene.h"

#include "base/AppPaths.h"
#include "base/Logging.h"
#include "imaging/ImageFiles.h"
#include "scene/SceneCapture.h"
#include "scene/SceneFrame.h"

#include <algorithm>

namespace {
// Frames drawn at most to bring the floor and camera to rest.
constexpr int kSettleFrames = 8;
} // namespace

int FinalPictureOptions::framedSide() const
{
    const QSize picture = pictureSize();
    return std::max(picture.width(), std::max(picture.height() - 2 * keepFreeVertically, 1));
}

FinalPicturePlan planFinalPicture(int size, int antiAliasing, int maxSide, int maxSamples)
{
    const FinalPictureTarget target = planFinalPicture(QSize(size, size), antiAliasing, maxSide, maxSamples);
    return {target.size.width(), target.samples, target.factor};
}

FinalPictureTarget planFinalPicture(QSize size, int antiAliasing, int maxSide, int maxSamples)
{
    if (antiAliasing <= 1)
        return {size, 1, 1};
    const long long longer = std::max(size.width(), size.height());
    if (longer * antiAliasing <= std::min(maxSide, kMaxSupersampledSide))
        return {size * antiAliasing, 1, antiAliasing};
    // Colour and depth, four bytes each, per sample.
    const double pixels = static_cast<double>(size.width()) * size.height();
    int samples = std::min(4, std::max(maxSamples, 1));
    while (samples > 1 && pixels * samples * 8.0 > kMaxMultisampleBytes)
        samples /= 2;
    return {size, samples, 1};
}

CoverScene::CoverScene(const AppPaths &paths, Prompts &prompts)
    : m_prompts(prompts), m_dataFolder(paths.dataFolder()), m_device(paths, prompts)
{
}

CoverScene::~CoverScene()
{
    ReleaseDevice();
}

bool CoverScene::InitDevice(const DeviceFactory &factory)
{
    const bool ok = m_device.InitDevice(factory);
    m_geometry = std::make_unique<ModelGeometry>(m_device.device(), m_dataFolder, &m_prompts);
    m_liveSize = m_device.device() ? m_device.device()->targetSize() : QSize();
    markDirty();
    return ok;
}

void CoverScene::ReleaseDevice()
{
    if (m_geometry)
        m_geometry->release();
    m_geometry.reset();
    m_device.ReleaseDevice();
}

bool CoverScene::BuildModelGeometry()
{
    markDirty();
    // Without a device the user has been told once that there is no 3D output; a
    // geometry error on every model change would only repeat it.
    if (!m_device.device() || !m_geometry)
        return false;
    // A model's mesh files do not change while the program runs: opening the 3D view
    // or choosing the same model again keeps a complete geometry instead of reading
    // them again. A build that failed is tried again.
    if (m_geometry->model() == m_settings.CurrentModel && m_geometry->lastError().isEmpty())
        return true;
    return m_geometry->BuildModelGeometry(m_settings.CurrentModel);
}

bool CoverScene::setFacePicture(int faceNumber, const QImage &picture)
{
    markDirty();
    return m_device.SetFaceTexture(picture, faceNumber);
}

bool CoverScene::useTarget(QSize size, int samples)
{
    Device *device = m_device.device();
    if (!device)
        return false;
    if (device->targetSize() == size && device->targetSamples() == samples)
        return true;
    return device->setTarget(size, samples);
}

bool CoverScene::renderIfNeeded()
{
    Device *device = m_device.device();
    if (!m_dirty || !device || !m_geometry || m_drawingFinalPicture)
        return false;
    if (!useTarget(m_liveSize, 1))
        return false;
    SceneFrame frame(*device, m_settings, m_device.textures(), *m_geometry);
    m_framesDrawn += renderSettled(frame, m_settings);
    m_lastFrame = opaqueFrame(device->readBack());
    m_dirty = false;
    return true;
}

void CoverScene::drawFrame()
{
    if (Device *device = m_device.device(); device && m_geometry)
        SceneFrame(*device, m_settings, m_device.textures(), *m_geometry).RenderFrame();
}

QImage CoverScene::settledPicture(bool transparent, int downFactor, const std::function<void()> &stepDone)
{
    Device &device = *m_device.device();
    SceneFrame frame(device, m_settings, m_device.textures(), *m_geometry);
    const SceneCapture capture =
        transparent ? captureTransparentFrame(frame, device, m_settings, kSettleFrames, downFactor, stepDone)
                    : captureSettledFrame(frame, device, m_settings, kSettleFrames, downFactor, stepDone);
    m_framesDrawn += capture.framesDrawn;
    return capture.picture;
}

QImage CoverScene::renderFinalPicture(const FinalPictureOptions &options,
                                      const std::function<void(int done, int total)> &progress)
{
    Device *device = m_device.device();
    const QSize size = options.pictureSize();
    if (!device || !m_geometry || size.isEmpty())
        return {};
    FinalPictureTarget plan =
        planFinalPicture(size, options.antiAliasing, device->maxTargetSide(), device->maxSamples());
    if (!useTarget(plan.size, plan.samples)) {
        // A device that cannot make the larger target still draws the picture plain.
        qCDebug(lcScene) << "final picture: no target of" << plan.size << "with" << plan.samples << "samples";
        plan = {size, 1, 1};
        if (!useTarget(plan.size, 1)) {
            markDirty();
            return {};
        }
    }
    // The live view keeps the fixed square projection; it is set back below.
    device->setTransform(TransformKind::Projection, SceneDevice::projectionFor(size, options.framedSide()));
    // Each drawing is at most kSettleFrames frames and a read-back; a transparent
    // picture is drawn twice. A scene that settles early jumps ahead at the end.
    const int total = (options.transparent ? 2 : 1) * (kSettleFrames + 1);
    int done = 0;
    std::function<void()> stepDone;
    if (progress)
        stepDone = [&] { progress(std::min(++done, total), total); };
    m_drawingFinalPicture = true;
    QImage picture = settledPicture(options.transparent, plan.factor, stepDone);
    if (progress)
        progress(total, total);
    m_drawingFinalPicture = false;
    device->setTransform(TransformKind::Projection, SceneDevice::fixedProjection());
    // The live frame is drawn on its own target again when next needed.
    markDirty();
    return picture;
}

bool CoverScene::SaveViewToFile(const QString &fileName, const FinalPictureOptions &options, Durability durability)
{
    const QImage picture = renderFinalPicture(options);
    if (picture.isNull())
        return false;
    const SaveResult saved = SavePictureFile(picture, fileName, PictureFormat::Bmp, 0, durability);
    if (!saved)
        qCWarning(lcScene) << "cannot save the view:" << saved.error;
    return saved.ok;
}

void CoverScene::markDirty()
{
    const bool wasDrawn = !m_dirty;
    m_dirty = true;
    if (wasDrawn && m_frameWanted)
        m_frameWanted();
}
