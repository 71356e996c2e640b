#include "scene/ModelGeometry.h"

#include "base/Logging.h"
#include "base/Prompts.h"
#include "scene/Catalogue.h"
#include "scene/MeshFile.h"
#include "scene/ProxyShapes.h"

#include <QImage>
#include <QImageReader>

namespace {

// The CD's disc as the shadow sees it: a flat cylinder the size of the disc we ship in
// CD.x (radius 46.5). A larger one would cast a shadow reaching past the case.
constexpr float kDiscRadius = 46.5f;
constexpr float kDiscThickness = 0.01f;
constexpr int kDiscSegments = 30;

} // namespace

ModelGeometry::ModelGeometry(Device *device, QString dataFolder, Prompts *prompts)
    : m_device(device), m_dataFolder(std::move(dataFolder)), m_prompts(prompts)
{
}

ModelGeometry::~ModelGeometry()
{
    release();
}

void ModelGeometry::releaseMeshes()
{
    for (std::optional<LoadedMesh> &mesh : m_meshes) {
        if (mesh && mesh->id && m_device)
            m_device->releaseMesh(mesh->id);
        mesh.reset();
    }
    for (MeshId &proxy : m_proxies) {
        if (proxy && m_device)
            m_device->releaseMesh(proxy);
        proxy = 0;
    }
    if (m_thinDisc && m_device)
        m_device->releaseMesh(m_thinDisc);
    m_thinDisc = 0;
    m_proxyCentres = {};
}

void ModelGeometry::release()
{
    releaseMeshes();
    if (m_pagesTexture && m_device)
        m_device->releaseTexture(m_pagesTexture);
    m_pagesTexture = 0;
    m_model = -1;
}

void ModelGeometry::reportFailure(const QString &why)
{
    m_lastError = why;
    qCWarning(lcScene) << "geometry:" << why;
    if (m_prompts)
        m_prompts->error(kGeometryErrorText);
}

bool ModelGeometry::loadExtraTexture(const QString &fileName)
{
    if (m_pagesTexture)
        m_device->releaseTexture(m_pagesTexture);
    m_pagesTexture = 0;
    const QString path = m_dataFolder + QLatin1Char('/') + fileName;
    QImageReader reader(path);
    QImage picture = reader.read();
    if (picture.isNull()) {
        reportFailure(QStringLiteral("cannot read %1: %2").arg(path, reader.errorString()));
        return false;
    }
    m_pagesTexture = m_device->createTexture(picture, true);
    if (!m_pagesTexture) {
        reportFailure(QStringLiteral("the device could not make a texture of %1").arg(path));
        return false;
    }
    return true;
}

bool ModelGeometry::loadMesh(int index, const QString &fileName)
{
    QString why;
    std::optional<MeshData> data = loadMeshFile(m_dataFolder + QLatin1Char('/') + fileName, &why);
    if (!data) {
        reportFailure(why);
        return false;
    }
    const MeshId id = m_device->createMesh(*data);
    if (!id) {
        reportFailure(QStringLiteral("the device could not make a mesh of %1").arg(fileName));
        return false;
    }
    const Vec3 low = data->boundsMin(), high = data->boundsMax();
    m_meshes[static_cast<std::size_t>(index)] = LoadedMesh{id, std::move(*data), low, high};
    return true;
}

bool ModelGeometry::buildProxy(int index, const MeshData &shape, Vec3 centre)
{
    const MeshId id = m_device->createMesh(shape);
    if (!id) {
        reportFailure(QStringLiteral("the device could not make shadow proxy %1").arg(index));
        return false;
    }
    m_proxies[static_cast<std::size_t>(index)] = id;
    m_proxyCentres[static_cast<std::size_t>(index)] = centre;
    return true;
}

bool ModelGeometry::buildBoxProxy(int index)
{
    const std::optional<LoadedMesh> &mesh = m_meshes[static_cast<std::size_t>(index)];
    if (!mesh)
        return true;
    const Vec3 &lo = mesh->low, &hi = mesh->high;
    return buildProxy(index, makeBoxMesh(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z),
                      {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2});
}

bool ModelGeometry::BuildModelGeometry(int model)
{
    const CoverModel *entry = findCoverModel(model);
    if (!entry)
        return false;
    releaseMeshes();
    m_model = model;
    m_lastError.clear();
    if (!m_device || !m_device->isValid()) {
        reportFailure(QStringLiteral("no render device"));
        return false;
    }

    if (!entry->extraTexture.isEmpty() && !loadExtraTexture(entry->extraTexture))
        return false;

    // The box set loads its book before its box; every other model in index order.
    std::vector<int> order;
    for (int k = 0; k < entry->meshFiles.size(); ++k)
        order.push_back(k);
    if (model == 8)
        std::swap(order[0], order[1]);
    for (int k : order) {
        const QString &fileName = entry->meshFiles[k];
        if (!fileName.isEmpty() && !loadMesh(k, fileName))
            return false;
    }

    // Proxies: a box of mesh 0 for every model; the CD adds its lid and its disc, and
    // the box set its book so that the shadow can follow the books it shows.
    if (!buildBoxProxy(0) || ((model == 4 || model == 8) && !buildBoxProxy(1)))
        return false;
    if (model == 4
        && !buildProxy(2, makeCylinderMesh(kDiscRadius, kDiscRadius, kDiscThickness, kDiscSegments, kDiscSegments), {}))
        return false;
    if (model == 4)
        m_thinDisc = m_device->createMesh(makeCylinderMesh(kDiscRadius, kDiscRadius, kDiscThickness, kDiscSegments, 1));
    return true;
}

MeshId ModelGeometry::mesh(int k) const
{
    if (k < 0 || k >= kMaxMeshes || !m_meshes[static_cast<std::size_t>(k)])
        return 0;
    return m_meshes[static_cast<std::size_t>(k)]->id;
}

const MeshData *ModelGeometry::meshData(int k) const
{
    if (k < 0 || k >= kMaxMeshes || !m_meshes[static_cast<std::size_t>(k)])
        return nullptr;
    return &m_meshes[static_cast<std::size_t>(k)]->data;
}

const Material *ModelGeometry::material(int k, int i) const
{
    const MeshData *data = meshData(k);
    if (!data || i < 0 || static_cast<std::size_t>(i) >= data->materials.size())
        return nullptr;
    return &data->materials[static_cast<std::size_t>(i)];
}

MeshId ModelGeometry::proxy(int j) const
{
    if (j < 0 || j >= kMaxMeshes)
        return 0;
    return m_proxies[static_cast<std::size_t>(j)];
}

Vec3 ModelGeometry::proxyCentre(int j) const
{
    if (j < 0 || j >= kMaxMeshes)
        return {};
    return m_proxyCentres[static_cast<std::size_t>(j)];
}

std::optional<std::array<Vec3, 8>> ModelGeometry::corners(int k, const Mat4 &world) const
{
    if (k < 0 || k >= kMaxMeshes || !m_meshes[static_cast<std::size_t>(k)])
        return std::nullopt;
    const LoadedMesh &mesh = *m_meshes[static_cast<std::size_t>(k)];
    return boxCorners(mesh.low, mesh.high, world);
}

std::array<Vec3, 8> ModelCorners(const MeshData &mesh, const Mat4 &world)
{
    return boxCorners(mesh.boundsMin(), mesh.boundsMax(), world);
}

std::array<Vec3, 8> boxCorners(const Vec3 &lo, const Vec3 &hi, const Mat4 &world)
{
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        corners[static_cast<std::size_t>(i)] = vec3TransformCoord(corner, world);
    }
    return corners;
}
