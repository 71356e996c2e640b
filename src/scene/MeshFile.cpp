#include "scene/MeshFile.h"

#include <QFile>

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <map>

namespace {

Colour4 colourOf(const aiMaterial &material, const char *key, unsigned type, unsigned index)
{
    aiColor4D colour(0, 0, 0, 0);
    if (material.Get(key, type, index, colour) != AI_SUCCESS)
        return {};
    return {colour.r, colour.g, colour.b, colour.a};
}

Material materialOf(const aiMaterial &source)
{
    Material material;
    material.diffuse = colourOf(source, AI_MATKEY_COLOR_DIFFUSE);
    material.ambient = colourOf(source, AI_MATKEY_COLOR_AMBIENT);
    material.specular = colourOf(source, AI_MATKEY_COLOR_SPECULAR);
    material.emissive = colourOf(source, AI_MATKEY_COLOR_EMISSIVE);
    float opacity = 1.0f;
    if (source.Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS && opacity < 1.0f && material.diffuse.a >= 1.0f)
        material.diffuse.a = opacity;
    float power = 0.0f;
    if (source.Get(AI_MATKEY_SHININESS, power) == AI_SUCCESS)
        material.power = power;
    return material;
}

struct Collector {
    const aiScene &scene;
    std::map<int, std::vector<std::uint32_t>> indicesByPart;
    std::vector<MeshVertex> vertices;

    void visit(const aiNode &node, const aiMatrix4x4 &parent)
    {
        const aiMatrix4x4 transform = parent * node.mTransformation;
        aiMatrix3x3 normalTransform(transform);
        normalTransform.Inverse().Transpose();
        for (unsigned m = 0; m < node.mNumMeshes; ++m)
            addMesh(*scene.mMeshes[node.mMeshes[m]], transform, normalTransform);
        for (unsigned c = 0; c < node.mNumChildren; ++c)
            visit(*node.mChildren[c], transform);
    }

    void addMesh(const aiMesh &mesh, const aiMatrix4x4 &transform, const aiMatrix3x3 &normalTransform)
    {
        if (!(mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE))
            return;
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            const aiVector3D p = transform * mesh.mVertices[v];
            MeshVertex vertex;
            vertex.position = {p.x, p.y, p.z};
            if (mesh.mNormals) {
                aiVector3D n = normalTransform * mesh.mNormals[v];
                n.NormalizeSafe();
                vertex.normal = {n.x, n.y, n.z};
            }
            if (mesh.mTextureCoords[0]) {
                vertex.u = mesh.mTextureCoords[0][v].x;
                vertex.v = mesh.mTextureCoords[0][v].y;
            }
            vertices.push_back(vertex);
        }
        std::vector<std::uint32_t> &indices = indicesByPart[static_cast<int>(mesh.mMaterialIndex)];
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace &face = mesh.mFaces[f];
            if (face.mNumIndices != 3)
                continue;
            for (unsigned k = 0; k < 3; ++k)
                indices.push_back(base + face.mIndices[k]);
        }
    }
};

} // namespace

std::optional<MeshData> loadMeshFile(const QString &path, QString *error)
{
    auto fail = [&](const QString &why) -> std::optional<MeshData> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!QFile::exists(path))
        return fail(QStringLiteral("%1 does not exist").arg(path));

    Assimp::Importer importer;
    // Keep lines and points out and the normals as the file has them.
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    const aiScene *scene = importer.ReadFile(QFile::encodeName(path).toStdString(),
                                             aiProcess_ConvertToLeftHanded | aiProcess_Triangulate
                                                 | aiProcess_SortByPType);
    if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE))
        return fail(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(importer.GetErrorString())));

    Collector collector{*scene, {}, {}};
    collector.visit(*scene->mRootNode, aiMatrix4x4());

    MeshData data;
    data.vertices = std::move(collector.vertices);
    for (auto &[part, indices] : collector.indicesByPart) {
        if (indices.empty())
            continue;
        MeshPart meshPart;
        meshPart.part = part;
        meshPart.firstIndex = static_cast<std::uint32_t>(data.indices.size());
        meshPart.indexCount = static_cast<std::uint32_t>(indices.size());
        data.indices.insert(data.indices.end(), indices.begin(), indices.end());
        data.parts.push_back(meshPart);
    }
    for (unsigned m = 0; m < scene->mNumMaterials; ++m)
        data.materials.push_back(materialOf(*scene->mMaterials[m]));
    if (data.indices.empty())
        return fail(QStringLiteral("%1 holds no triangles").arg(path));
    return data;
}
