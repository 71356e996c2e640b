#include "RecordingDevice.h"

void RecordingDevice::setTransform(TransformKind kind, const Mat4 &matrix)
{
    Call call{Kind::Transform};
    call.transformKind = kind;
    call.matrix = matrix;
    calls.push_back(call);
    if (kind == TransformKind::World)
        m_state.world = matrix;
    else if (kind == TransformKind::View)
        view = matrix;
    else
        projection = matrix;
}

Mat4 RecordingDevice::transform(TransformKind kind) const
{
    switch (kind) {
    case TransformKind::World: return m_state.world;
    case TransformKind::View: return view;
    case TransformKind::Projection: return projection;
    }
    return Mat4::identity();
}

void RecordingDevice::setScissor(const std::optional<QRect> &pixels)
{
    Call call{Kind::Scissor};
    call.scissor = pixels;
    calls.push_back(call);
    m_state.scissor = pixels;
}

void RecordingDevice::setClipPlane(const std::optional<Plane> &worldPlane)
{
    Call call{Kind::ClipPlane};
    call.clipPlane = worldPlane;
    calls.push_back(call);
    m_state.clipPlane = worldPlane;
}

void RecordingDevice::setLight(const PointLight &light)
{
    Call call{Kind::Light};
    call.light = light;
    calls.push_back(call);
}

void RecordingDevice::setAmbient(const Colour4 &)
{
    calls.push_back(Call{Kind::Ambient});
}

void RecordingDevice::setMaterial(const ::Material &material)
{
    Call call{Kind::Material};
    call.material = material;
    calls.push_back(call);
    m_state.material = material;
}

void RecordingDevice::setTexture(TextureId texture)
{
    Call call{Kind::Texture};
    call.texture = texture;
    calls.push_back(call);
    m_state.texture = texture;
}

void RecordingDevice::setTextureStage(TextureStageMode mode)
{
    Call call{Kind::TextureStage};
    call.stage = mode;
    calls.push_back(call);
    m_state.stage = mode;
}

void RecordingDevice::setCullMode(CullMode mode)
{
    Call call{Kind::Cull};
    call.cull = mode;
    calls.push_back(call);
    m_state.cull = mode;
}

void RecordingDevice::setAlphaBlend(bool on)
{
    Call call{Kind::AlphaBlend};
    call.on = on;
    calls.push_back(call);
    m_state.blend = on;
}

void RecordingDevice::clear(std::uint32_t argb, float)
{
    Call call{Kind::Clear};
    call.argb = argb;
    calls.push_back(call);
}

void RecordingDevice::beginScene()
{
    calls.push_back(Call{Kind::BeginScene});
}

void RecordingDevice::endScene()
{
    calls.push_back(Call{Kind::EndScene});
}

void RecordingDevice::drawSubset(MeshId mesh, int part)
{
    Call call{Kind::DrawSubset};
    call.mesh = mesh;
    call.part = part;
    calls.push_back(call);
    Draw draw = m_state;
    draw.floorQuad = false;
    draw.mesh = mesh;
    draw.part = part;
    draws.push_back(draw);
}

void RecordingDevice::drawFloorQuad()
{
    calls.push_back(Call{Kind::DrawFloorQuad});
    Draw draw = m_state;
    draw.floorQuad = true;
    draws.push_back(draw);
}

void RecordingDevice::drawLayerStack(const std::vector<StackPiece> &pieces, const std::vector<StackLayer> &layers)
{
    ++layerStacks;
    ::Material material = m_state.material;
    for (const StackLayer &layer : layers) {
        for (const StackPiece &piece : pieces) {
            setTransform(TransformKind::World, piece.relative ? piece.transform * layer.world : layer.world);
            material.diffuse.a = layer.alpha;
            setMaterial(material);
            drawSubset(piece.mesh, piece.part);
        }
    }
}

TextureId RecordingDevice::createTexture(const QImage &picture, bool, TextureWrap wrap)
{
    if (picture.isNull() || !valid)
        return 0;
    const TextureId id = m_nextId++;
    liveTextures[id] = picture.size();
    textureWraps[id] = wrap;
    return id;
}

void RecordingDevice::releaseTexture(TextureId texture)
{
    liveTextures.erase(texture);
    textureWraps.erase(texture);
}

MeshId RecordingDevice::createMesh(const MeshData &mesh)
{
    if (!valid || meshesBeforeFailure == 0)
        return 0;
    if (meshesBeforeFailure > 0)
        --meshesBeforeFailure;
    const MeshId id = m_nextId++;
    liveMeshes[id] = mesh;
    return id;
}

void RecordingDevice::releaseMesh(MeshId mesh)
{
    liveMeshes.erase(mesh);
}

void RecordingDevice::clearRecord()
{
    calls.clear();
    draws.clear();
    layerStacks = 0;
}

std::vector<RecordingDevice::Draw> RecordingDevice::drawsOf(MeshId mesh) const
{
    std::vector<Draw> result;
    for (const Draw &draw : draws) {
        if (!draw.floorQuad && draw.mesh == mesh)
            result.push_back(draw);
    }
    return result;
}

std::vector<RecordingDevice::Draw> RecordingDevice::floorDraws() const
{
    std::vector<Draw> result;
    for (const Draw &draw : draws) {
        if (draw.floorQuad)
            result.push_back(draw);
    }
    return result;
}
