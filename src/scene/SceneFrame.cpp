#include "scene/SceneFrame.h"

#include "scene/FloorShortcut.h"
#include "scene/ModelGeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr float kLightRange = 10000.0f;
constexpr int kFloorLayers = 26;
constexpr float kFloorAlpha = 0.7f;

// Per-model constants of the moving parts, in scene units.
constexpr float kCdLidHingeZ = 55.0f;  // lid turns about x at this depth...
constexpr float kCdLidPivotY = 3.0f;   // ...after being moved up by this...
constexpr float kCdLidPivotZ = 54.0f;  // ...and back by this
constexpr float kCdDiscLift = 1.0f;    // the disc sits this far above the tray
constexpr float kCdShadowLift = 1.0f;  // the lid's shadow pivots this far up
constexpr float kDiscFlatAngle = 1.57f; // turns the disc proxy (a z cylinder) flat
constexpr float kBoxSetDepth = 50.0f;  // the box set's box scales in depth about z = -50
constexpr float kBookX = 50.0f;        // a book's slide-out position 50 is its rest place
constexpr float kBookY = 50.0f;
constexpr float kBookPitch = 25.0f;    // book m sits at z = 25 m - 63
constexpr float kBookFirstZ = -63.0f;
constexpr float kRingPitch = 3.0f;     // one binding ring per 3 units of height
constexpr float kRingX = 51.0f;

Colour4 colourOf(std::uint32_t packed, float alpha)
{
    return {static_cast<float>(packed % 256) / 255.0f, static_cast<float>((packed / 256) % 256) / 255.0f,
            static_cast<float>((packed / 65536) % 256) / 255.0f, alpha};
}

Plane floorPlane(float floorY)
{
    return planeFromPoints({1, floorY, 0}, {1, floorY, -1}, {-1, floorY, 1});
}

void lowerToCorners(const std::array<Vec3, 8> &corners, Vec3 &lowest)
{
    for (const Vec3 &corner : corners) {
        if (corner.y < lowest.y)
            lowest = corner;
    }
}

} // namespace

SceneFrame::SceneFrame(Device &device, SceneSettings &settings, const SceneTextures &textures,
                       const ModelGeometry &geometry)
    : m_device(device), m_settings(settings), m_textures(textures), m_geometry(geometry)
{
}

Material SceneFrame::modelMaterial()
{
    Material material;
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {0.2f, 0.2f, 0.2f, 0.2f};
    material.specular = {0.125f, 0.125f, 0.125f, 0.1f};
    material.power = 0.2f;
    return material;
}

float SceneFrame::shadowLayerAlpha(int i, int layers, int strength)
{
    const int divisor = std::max(255 - strength, 1) * std::max(layers, 1);
    return static_cast<float>(i) / static_cast<float>(divisor);
}

float SceneFrame::floorLayerAlpha(int i, int reflectionLevel)
{
    const float s = static_cast<float>(reflectionLevel) / 255.0f;
    const float alpha = (1 - s) * (1 - static_cast<float>(i) / 10 + 0.955f);
    return std::clamp(alpha, 0.0f, 1.0f);
}

void SceneFrame::setWorld(const Mat4 &world)
{
    m_world = world;
    m_device.setTransform(TransformKind::World, world);
}

void SceneFrame::useTexture(TextureId texture)
{
    m_device.setTexture(texture);
}

void SceneFrame::useFaceTexture(int slot)
{
    useTexture(m_textures.faces[static_cast<std::size_t>(slot)]);
}

void SceneFrame::useFileMaterial(int mesh, int index)
{
    // A missing material leaves the previous one set, like a failed call would.
    if (const Material *material = m_geometry.material(mesh, index))
        m_device.setMaterial(*material);
}

void SceneFrame::draw(int mesh, std::initializer_list<int> parts)
{
    const MeshId id = m_geometry.mesh(mesh);
    if (!id)
        return;
    for (int part : parts)
        m_device.drawSubset(id, part);
}

std::optional<std::array<Vec3, 8>> SceneFrame::notePlaced(int mesh)
{
    std::optional<std::array<Vec3, 8>> corners = m_geometry.corners(mesh, m_world);
    if (corners)
        m_drawnCorners.insert(m_drawnCorners.end(), corners->begin(), corners->end());
    return corners;
}

void SceneFrame::lowerTo(int mesh, Vec3 &lowest)
{
    if (const std::optional<std::array<Vec3, 8>> corners = notePlaced(mesh))
        lowerToCorners(*corners, lowest);
}

void SceneFrame::setupCameraAndLight()
{
    m_device.setMaterial(modelMaterial());

    PointLight light;
    light.position = {m_settings.LightX, m_settings.LightY, m_settings.LightZ};
    const float level = m_settings.LightBright;
    light.diffuse = light.specular = light.ambient = {level, level, level, 1};
    light.range = kLightRange;
    light.attenuation0 = 1;
    m_device.setLight(light);

    // A camera below the floor would look at the floor's underside: lift it just above.
    if (m_settings.FloorVisible && m_settings.CameraY + 1 < m_settings.FloorY)
        m_settings.CameraY = m_settings.FloorY + 1;
    const Mat4 lookAt = matrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    const Mat4 view = matrixRotationY(sceneRadians(m_settings.CameraRotX))
        * matrixRotationX(sceneRadians(m_settings.CameraRotY)) * lookAt
        * matrixRotationZ(sceneRadians(m_settings.CameraRotZ))
        * matrixTranslation(-m_settings.CameraX, -m_settings.CameraY, -m_settings.CameraZoom);
    m_view = view;
    m_device.setTransform(TransformKind::View, view);
}

Vec3 SceneFrame::eyePosition() const
{
    Mat4 inverse;
    if (!matrixInverse(m_view, inverse))
        return {0, -1e30f, 0};
    // The eye sits at the view's origin; row 3 of the inverse is where that is in the world.
    return {inverse(3, 0), inverse(3, 1), inverse(3, 2)};
}

bool SceneFrame::cameraAboveFloor() const
{
    return eyePosition().y > m_settings.FloorY;
}

void SceneFrame::RenderFrame()
{
    setupCameraAndLight();
    m_drawnCorners.clear();

    m_device.clear(colourOfPacked(m_settings.BackColor).rgb(), 1.0f);
    m_device.beginScene();

    const Mat4 scaling = matrixScaling(m_settings.ScaleX, m_settings.ScaleY, m_settings.ScaleZ);
    const Mat4 rotation = matrixRotationX(sceneRadians(m_settings.ModelRotY))
        * matrixRotationY(sceneRadians(m_settings.ModelRotX)) * matrixRotationZ(sceneRadians(m_settings.ModelRotZ));
    const Mat4 model = scaling * rotation;

    setWorld(model);
    DrawModel(rotation, false);

    if (m_settings.Reflect && m_settings.FloorVisible) {
        // Mirrored geometry turns its winding around, so the culling flips with it.
        m_device.setCullMode(CullMode::Clockwise);
        // The floor lies one unit above the model's foot, so the image's top unit would
        // rise above the floor and fight the model's foot for depth: a comb of the
        // bottom band along the floor line. Only what lies below the floor is kept.
        m_device.setClipPlane(Plane{0, -1, 0, m_settings.FloorY});
        const Mat4 mirror = matrixReflect(floorPlane(m_settings.FloorY));
        setWorld(model * mirror);
        DrawModel(rotation * mirror, true);
        m_device.setClipPlane(std::nullopt);
        m_device.setCullMode(CullMode::CounterClockwise);
    }

    m_device.setAlphaBlend(true);
    if (m_settings.FloorVisible)
        drawFloor();
    drawShadow(model);

    m_device.setAlphaBlend(false);
    m_device.endScene();
}

void SceneFrame::drawFloor()
{
    m_device.setTextureStage(TextureStageMode::ModulateColourAndAlpha);
    useTexture(0);

    // 26 layers below the floor, the deepest the most opaque: the mirror image fades
    // into the floor colour with depth. The reflection level spreads them apart and
    // thins them; at 255 none shows, at 0 they all lie just below the floor.
    //
    // Seen from above the floor, the layers are drawn from the deepest up, each one
    // nearer the eye than the one before, and a layer is hidden wherever a deeper one is.
    // So a layer of opacity 0 changes nothing (and nothing drawn later is nearer than
    // the depth it would leave), and under a fully opaque layer nothing deeper shows:
    // those layers can be left out without changing a pixel.
    const float s = static_cast<float>(m_settings.ReflectionLevel) / 255.0f;
    int firstLayer = 0;
    const bool skip = m_fasterPaths && cameraAboveFloor();
    if (skip) {
        for (int i = 0; i < kFloorLayers; ++i) {
            if (floorLayerAlpha(i, m_settings.ReflectionLevel) >= 1.0f)
                firstLayer = i;
        }
    }
    struct Layer {
        float height;
        float alpha;
    };
    std::vector<Layer> layers;
    // A layer the device would blend without moving any colour level is left out too:
    // everything drawn after it is nearer the eye, so its depth stops nothing.
    for (int i = firstLayer; i < kFloorLayers; ++i) {
        const float alpha = floorLayerAlpha(i, m_settings.ReflectionLevel);
        if (skip && alpha <= std::max(m_device.invisibleAlpha(), 0.0f))
            continue;
        const float x = static_cast<float>(kFloorLayers - 1 - i);
        const float depth = x * (x / 25.0f * 3.0f);
        layers.push_back({m_settings.FloorY - 1 - depth * s, alpha});
    }

    // Where nothing stands in front of the floor, the layers add up to one (see
    // FloorShortcut.h): that open floor is drawn once, the rest layer by layer.
    MeshId openFloor = 0;
    float combinedAlpha = 0;
    if (skip && layers.size() > 2) {
        FloorShortcutInput input;
        input.eye = eyePosition();
        input.light = {m_settings.LightX, m_settings.LightY, m_settings.LightZ};
        input.lightLevel = m_settings.LightBright;
        const Colour4 colour = colourOf(m_settings.FloorColor, 1);
        input.floorColour[0] = colour.r;
        input.floorColour[1] = colour.g;
        input.floorColour[2] = colour.b;
        input.deepestLayer = layers.front().height;
        input.colourHeight = (layers.front().height + layers.back().height) / 2;
        input.meshHeight = m_settings.FloorY - 0.5f;
        input.occluders = m_drawnCorners;
        if (const std::optional<MeshData> mesh = buildOpenFloorMesh(input))
            openFloor = m_device.createMesh(*mesh);
        float clear = 1;
        for (const Layer &layer : layers)
            clear *= 1 - layer.alpha;
        combinedAlpha = 1 - clear;
    }
    auto floorMaterial = [&](float alpha) {
        Material material;
        material.diffuse = material.ambient = colourOf(m_settings.FloorColor, alpha);
        return material;
    };
    if (openFloor) {
        // Opacity 0: only its depth stays, and keeps the single layers off the open floor.
        setWorld(Mat4::identity());
        m_device.setMaterial(floorMaterial(0));
        m_device.drawSubset(openFloor, 0);
    }
    auto drawSingleLayers = [&] {
        for (const Layer &layer : layers) {
            setWorld(matrixTranslation(0, layer.height, 0));
            m_device.setMaterial(floorMaterial(layer.alpha));
            m_device.drawFloorQuad();
        }
    };
    // Off the open floor the single layers can show only around the model and its mirror
    // image and along the floor's far edges: they are drawn there alone, a rectangle of
    // pixels at a time (the rectangles do not overlap, so no pixel gets a layer twice).
    std::optional<QRegion> region;
    if (openFloor) {
        LayerRegionInput input;
        input.viewProjection = m_view * m_device.transform(TransformKind::Projection);
        input.target = m_device.targetSize();
        input.deepestLayer = layers.front().height;
        input.topLayer = layers.back().height;
        input.occluders = m_drawnCorners;
        region = singleLayerRegion(input);
    }
    const QRect whole(QPoint(0, 0), m_device.targetSize());
    if (region && !QRegion(whole).subtracted(*region).isEmpty()) {
        for (const QRect &rect : *region) {
            m_device.setScissor(rect);
            drawSingleLayers();
        }
        m_device.setScissor(std::nullopt);
    } else {
        drawSingleLayers();
    }
    if (openFloor) {
        setWorld(Mat4::identity());
        m_device.setMaterial(floorMaterial(combinedAlpha));
        m_device.drawSubset(openFloor, 0);
        m_device.releaseMesh(openFloor);
    }

    setWorld(matrixTranslation(0, m_settings.FloorY, 0));
    useTexture(m_textures.floor);
    m_device.setMaterial(floorMaterial(kFloorAlpha));
    m_device.drawFloorQuad();

    m_device.setTextureStage(TextureStageMode::ModulateColourTextureAlpha);
}

void SceneFrame::drawShadow(const Mat4 &model)
{
    const Vec4 lightDirection{m_settings.LightX, m_settings.LightY, m_settings.LightZ, 0};
    const Mat4 flatten = matrixShadow(lightDirection, floorPlane(m_settings.FloorY));

    Mat4 layerWorld = model * flatten;
    useTexture(0);
    m_device.setAlphaBlend(true);

    // Each layer sits a little higher and is a little smaller than the one before, and
    // the upper (smaller) layers are the more opaque: the stack reads as a soft edge.
    const int layers = m_settings.ShadowSmooth;
    auto nextLayer = [&](int i) {
        const float shrink = 1.0f - static_cast<float>(i - 1) / 15000.0f;
        layerWorld = layerWorld * matrixTranslation(0, static_cast<float>(i) / 1000.0f, 0)
            * matrixScaling(shrink, 1, shrink);
    };
    auto shadeOf = [&](int i) {
        Material shade;
        shade.diffuse = shade.ambient = {0, 0, 0, shadowLayerAlpha(i, layers, m_settings.ShadowStrength)};
        return shade;
    };

    // The proxies and their places depend only on the model and its settings: worked
    // out once for all the layers.
    const std::vector<StackPiece> pieces = shadowPieces();
    if (m_fasterPaths) {
        // The same layers, handed to the device as one stack: it may draw them all at
        // once, in the same order, which is where most of a frame's draw calls were.
        // Seen from above the topmost layer, each layer lies nearer the eye than those
        // before it at every pixel; so a layer the device blends without moving any
        // colour level (the faint lower ones) is left out: its depth would stop nothing.
        const float top = m_settings.FloorY + static_cast<float>(layers) * static_cast<float>(layers + 1) / 2000.0f;
        const float invisible = eyePosition().y > top ? m_device.invisibleAlpha() : -1.0f;
        std::vector<StackLayer> stack;
        stack.reserve(static_cast<std::size_t>(std::max(layers, 0)));
        for (int i = 1; i <= layers; ++i) {
            nextLayer(i);
            const float alpha = shadeOf(i).diffuse.a;
            if (alpha > invisible)
                stack.push_back({layerWorld, alpha});
        }
        if (stack.empty() || pieces.empty())
            return;
        m_device.setMaterial(shadeOf(1));
        m_device.drawLayerStack(pieces, stack);
        m_world = layerWorld;
        return;
    }

    for (int i = 1; i <= layers; ++i) {
        nextLayer(i);
        setWorld(layerWorld);
        m_device.setMaterial(shadeOf(i));
        DrawShadowProxies(pieces);
        m_world = layerWorld;
    }
}

void SceneFrame::DrawModel(const Mat4 &rotation, bool mirrored)
{
    m_device.setMaterial(modelMaterial());
    Vec3 lowest{0, 0, 0};

    switch (m_settings.CurrentModel) {
    case 0: case 1: case 7: drawBoxModel(lowest); break;
    case 2: case 3: case 5: case 6: drawCoverModel(rotation, lowest); break;
    case 4: drawCdModel(lowest); break;
    case 8: drawBoxSetModel(lowest); break;
    default: break;
    }

    if (!mirrored)
        m_settings.FloorY = lowest.y + 1;
}

void SceneFrame::drawBoxModel(Vec3 &lowest)
{
    useFaceTexture(0);
    draw(0, {2, 5});
    useFaceTexture(1);
    draw(0, {0, 4});
    useTexture(m_settings.CurrentModel == 1 ? m_textures.faces[2] : 0);
    draw(0, {1, 3});
    // The box's floor goes under its lowest corner even where that is above the origin.
    if (const std::optional<std::array<Vec3, 8>> corners = notePlaced(0)) {
        lowest = (*corners)[0];
        lowerToCorners(*corners, lowest);
    }
}

void SceneFrame::drawCoverModel(const Mat4 &rotation, Vec3 &lowest)
{
    useFaceTexture(1);
    draw(0, {0});
    useFaceTexture(0);
    draw(0, {1, 3});
    useTexture(m_geometry.pagesTexture());
    draw(0, {2});
    lowerTo(0, lowest);

    if (m_settings.CurrentModel != 5)
        return;
    // The report's ring binding: one ring every 3 units down the spine, placed from the
    // scale settings directly so the rings keep their round shape.
    Material ring;
    ring.specular = {0.2f, 0.2f, 0.2f, 0.2f};
    ring.power = 0.1f;
    useTexture(0);
    // The faster frame hands the rings to the device as one stack of the same draws.
    const MeshId ringMesh = m_geometry.mesh(1);
    std::vector<StackLayer> rings;
    for (int i = 1; static_cast<float>(i) <= m_settings.ScaleY * 33 - 1; ++i) {
        const Mat4 world = matrixScaling(m_settings.ScaleZ, 1, m_settings.ScaleZ)
            * matrixTranslation(-m_settings.ScaleX * kRingX, kRingPitch * static_cast<float>(i) - 50 * m_settings.ScaleY, 0)
            * rotation;
        if (m_fasterPaths) {
            m_world = world;
            if (ringMesh)
                rings.push_back({world, ring.diffuse.a});
        } else {
            setWorld(world);
            m_device.setMaterial(ring);
            draw(1, {0});
        }
        lowerTo(1, lowest);
    }
    if (!rings.empty()) {
        m_device.setMaterial(ring);
        m_device.drawLayerStack({StackPiece{ringMesh, 0}}, rings);
    }
}

void SceneFrame::drawCdModel(Vec3 &lowest)
{
    m_device.setAlphaBlend(true);

    // The case: clear plastic, the spine inlays and the front inlay.
    useFileMaterial(0, 1);
    useFaceTexture(1);
    draw(0, {1, 2});
    useFaceTexture(0);
    draw(0, {4});
    useTexture(0);
    useFileMaterial(0, 0);
    draw(0, {0});
    useFileMaterial(0, 3);
    draw(0, {3});
    lowerTo(0, lowest);

    // The disc slides out along z.
    const Mat4 caseWorld = m_world;
    useFileMaterial(2, 0);
    useTexture(m_geometry.pagesTexture());
    setWorld(matrixTranslation(0, kCdDiscLift, m_settings.ModelParams[1]) * caseWorld);
    draw(2, {0});
    lowerTo(2, lowest);
    setWorld(caseWorld);

    // The lid turns about its hinge.
    useTexture(0);
    setWorld(matrixTranslation(0, 0, kCdLidHingeZ) * matrixRotationX(sceneRadians(m_settings.ModelParams[0]))
             * matrixTranslation(0, kCdLidPivotY, -kCdLidPivotZ) * caseWorld);
    useFileMaterial(1, 0);
    draw(1, {0});
    useFileMaterial(1, 1);
    useFaceTexture(0);
    draw(1, {1});
    lowerTo(1, lowest);
    m_device.setMaterial(modelMaterial());
}

int SceneFrame::bookCount() const
{
    // The slider gives 1..4; anything else is kept to the four books there are.
    const float n = std::trunc(m_settings.ModelParams[0]);
    return std::isfinite(n) ? static_cast<int>(std::clamp(n, 0.0f, 4.0f)) : 0;
}

void SceneFrame::drawBoxSetModel(Vec3 &lowest)
{
    const Mat4 common = m_world;
    const int books = bookCount();
    setWorld(matrixTranslation(0, 0, kBoxSetDepth) * matrixScaling(1, 1, static_cast<float>(books) / 4.0f)
             * matrixTranslation(0, 0, -kBoxSetDepth) * common);

    m_device.setMaterial(modelMaterial());
    useFaceTexture(2);
    draw(0, {1, 4});
    useFaceTexture(0);
    draw(0, {2, 3});
    useTexture(0);
    useFileMaterial(0, 0);
    draw(0, {0});
    m_device.setMaterial(modelMaterial());
    useFaceTexture(1);
    draw(0, {5});
    lowerTo(0, lowest);
    m_world = common;

    for (int m = 1; m <= books; ++m) {
        setWorld(matrixTranslation(m_settings.ModelParams[static_cast<std::size_t>(m)] - kBookX, kBookY,
                                   kBookPitch * static_cast<float>(m) + kBookFirstZ)
                 * common);
        useFaceTexture(2 * m + 1);
        draw(1, {3});
        useFaceTexture(2 * m + 2);
        draw(1, {0, 1});
        useTexture(m_geometry.pagesTexture());
        draw(1, {2});
        lowerTo(1, lowest);
        m_world = common;
    }
}

void SceneFrame::DrawShadowProxies(const std::vector<StackPiece> &pieces)
{
    const Mat4 layer = m_world;
    for (const StackPiece &piece : pieces) {
        setWorld(piece.relative ? piece.transform * layer : layer);
        m_device.drawSubset(piece.mesh, piece.part);
    }
}

std::vector<StackPiece> SceneFrame::shadowPieces() const
{
    std::vector<StackPiece> pieces;
    auto add = [&](MeshId id, std::optional<Mat4> transform = std::nullopt) {
        if (!id)
            return;
        StackPiece piece;
        piece.mesh = id;
        piece.part = 0;
        piece.relative = transform.has_value();
        if (transform)
            piece.transform = *transform;
        pieces.push_back(piece);
    };

    switch (m_settings.CurrentModel) {
    case 4: {
        add(m_geometry.proxy(0));
        // The disc lies flat where it has slid out to; the lid's shadow turns with the lid.
        const Mat4 disc = matrixRotationX(kDiscFlatAngle) * matrixTranslation(0, kCdShadowLift, m_settings.ModelParams[1]);
        if (m_fasterPaths && m_geometry.thinDiscProxy() && m_geometry.proxy(2))
            add(m_geometry.thinDiscProxy(), disc);
        else
            add(m_geometry.proxy(2), disc);
        add(m_geometry.proxy(1), matrixTranslation(0, 0, kCdLidHingeZ)
                * matrixRotationX(sceneRadians(m_settings.ModelParams[0]))
                * matrixTranslation(0, kCdShadowLift, -kCdLidPivotZ));
        break;
    }
    case 8: {
        // The box's proxy is placed over the box as drawn (its own centre, then the
        // same depth scaling), and each book shown gets the book's proxy at its place.
        const int books = bookCount();
        const Vec3 boxCentre = m_geometry.proxyCentre(0);
        add(m_geometry.proxy(0), matrixTranslation(boxCentre.x, boxCentre.y, boxCentre.z)
                * matrixTranslation(0, 0, kBoxSetDepth) * matrixScaling(1, 1, static_cast<float>(books) / 4.0f)
                * matrixTranslation(0, 0, -kBoxSetDepth));
        const Vec3 bookCentre = m_geometry.proxyCentre(1);
        for (int m = 1; m <= books; ++m) {
            add(m_geometry.proxy(1), matrixTranslation(bookCentre.x, bookCentre.y, bookCentre.z)
                    * matrixTranslation(m_settings.ModelParams[static_cast<std::size_t>(m)] - kBookX, kBookY,
                                        kBookPitch * static_cast<float>(m) + kBookFirstZ));
        }
        break;
    }
    default:
        add(m_geometry.proxy(0));
        break;
    }
    return pieces;
}
