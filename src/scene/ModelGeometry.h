#pragma once
#include "scene/Device.h"
#include "scene/MeshData.h"

#include <QString>

#include <array>
#include <optional>

class Prompts;

inline const QString kGeometryErrorText = QStringLiteral("An error has ocurred while initializing 3D geometry");

// The current model's meshes, their materials, the shadow proxies and the extra texture
// ("Pages.bmp" or "CDCover.bmp"), created through the Device and owned here.
//
// The device must outlive this object (or release() must run before the device goes):
// every mesh and texture is handed back to the device on rebuild, release and
// destruction.
class ModelGeometry {
public:
    // dataFolder holds the mesh and texture files; prompts shows the geometry error
    // (may be null: then the error is only logged).
    ModelGeometry(Device *device, QString dataFolder, Prompts *prompts);
    ~ModelGeometry();
    ModelGeometry(const ModelGeometry &) = delete;
    ModelGeometry &operator=(const ModelGeometry &) = delete;

    // Builds model 0..8's geometry, releasing the previous model's meshes and proxies
    // (the extra texture only where the model names one). A failing step stops the
    // build: the error box is shown once, what was built so far stays, and the result
    // is false. Ids outside 0..8 do nothing and return false.
    bool BuildModelGeometry(int model);
    // Hands every mesh, proxy and the extra texture back to the device.
    void release();

    // Mesh k (0..2), 0 when the model has no such mesh or it failed to load.
    MeshId mesh(int k) const;
    // The mesh's data as loaded (bounds and materials), null when absent.
    const MeshData *meshData(int k) const;
    // The eight bounding-box corners of mesh k under the world matrix (ModelCorners with
    // the box worked out once at load); nullopt when the mesh is absent.
    std::optional<std::array<Vec3, 8>> corners(int k, const Mat4 &world) const;
    // Material i of mesh k's file, null when there is none.
    const Material *material(int k, int i) const;
    // Shadow proxy j, 0 when absent.
    MeshId proxy(int j) const;
    // The CD's disc proxy with the same outline but one ring along its thickness (the
    // shadow flattens it, so the 30 rings only cost vertex work); 0 when absent.
    MeshId thinDiscProxy() const { return m_thinDisc; }
    // Where proxy j's source mesh is centred (its proxy is centred on the origin).
    Vec3 proxyCentre(int j) const;
    TextureId pagesTexture() const { return m_pagesTexture; }
    int model() const { return m_model; }
    // What went wrong in the last failed build (which file, which step), for logs and
    // the command line; empty after a build that succeeded.
    const QString &lastError() const { return m_lastError; }

    static constexpr int kMaxMeshes = 3;

private:
    struct LoadedMesh {
        MeshId id = 0;
        MeshData data;
        Vec3 low, high; // bounding box
    };
    bool loadExtraTexture(const QString &fileName);
    bool loadMesh(int index, const QString &fileName);
    bool buildProxy(int index, const MeshData &shape, Vec3 centre);
    // Proxy `index`: a box the size of mesh `index`'s bounding box, centred on the
    // origin (true when there is no such mesh).
    bool buildBoxProxy(int index);
    void releaseMeshes();
    void reportFailure(const QString &why);

    Device *m_device;
    QString m_dataFolder;
    Prompts *m_prompts;
    int m_model = -1;
    std::array<std::optional<LoadedMesh>, kMaxMeshes> m_meshes;
    std::array<MeshId, kMaxMeshes> m_proxies{};
    std::array<Vec3, kMaxMeshes> m_proxyCentres{};
    TextureId m_pagesTexture = 0;
    MeshId m_thinDisc = 0;
    QString m_lastError;
};

// The eight corners of the mesh's bounding box in the order (x0,y0,z0), (x1,y0,z0),
// (x0,y1,z0), (x1,y1,z0), (x0,y0,z1), (x1,y0,z1), (x0,y1,z1), (x1,y1,z1), each
// transformed by the world matrix as a point.
std::array<Vec3, 8> ModelCorners(const MeshData &mesh, const Mat4 &world);
// The same for a bounding box already known.
std::array<Vec3, 8> boxCorners(const Vec3 &low, const Vec3 &high, const Mat4 &world);
