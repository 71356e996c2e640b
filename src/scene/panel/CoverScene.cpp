#include "scene/panel/CoverScene.h"

#include "base/AppPaths.h"
#include "scene/SceneCapture.h"
#include "scene/SceneFrame.h"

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
    m_dirty = true;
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
    m_dirty = true;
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

bool CoverScene::renderIfNeeded()
{
    Device *device = m_device.device();
    if (!m_dirty || !device || !m_geometry)
        return false;
    const float floorBefore = m_settings.FloorY;
    const float cameraBefore = m_settings.CameraY;
    SceneFrame(*device, m_settings, m_device.textures(), *m_geometry).RenderFrame();
    m_lastFrame = opaqueFrame(device->readBack());
    ++m_framesDrawn;
    // Each frame places the floor under the model as the previous one left it, so a
    // change of the model's height takes one more frame to show; draw until it settles.
    m_dirty = m_settings.FloorY != floorBefore || m_settings.CameraY != cameraBefore;
    return true;
}
