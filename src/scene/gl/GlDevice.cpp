/*
 * Renders scenes with OpenGL 3.3 core into an offscreen framebuffer that the device owns, and
 * reads the pictures back as QImages. The constructor makes the context current, checks the
 * version, builds the render target and three lighting programs, uploads the floor, sets fixed GL
 * state and measures the invisible alpha. Setters only store state in members; prepareDraw sends
 * all of it as uniforms and GL switches just before each draw (drawSubset, drawFloorQuad,
 * drawLayerStack). Textures and meshes live in Resources maps under ids counted up from 1, and 0
 * reports failure. Public calls that issue GL commands first make the context current through
 * bind() or makeCurrent().
 */
#include "scene/gl/GlDevice.h"

#include "base/Logging.h"
#include "scene/gl/EglSurfacelessContext.h"
#include "scene/gl/GlObjects.h"
#include "scene/gl/LightingProgram.h"
#include "scene/gl/MipChain.h"
#include "scene/gl/QtGlContext.h"

#include <algorithm>
#include <array>
#include <map>
#include <cstddef>
#include <optional>
#include <unordered_map>

namespace {

// The attribute pointers below use sizeof(MeshVertex) as stride, so the layout must be exactly 3
// position + 3 normal + 2 texture floats with no padding.
static_assert(sizeof(MeshVertex) == 32, "vertices are uploaded as 8 packed floats");

// One uploaded mesh: the vertex array records the attribute layout and the index buffer, and parts
// name the index ranges drawn for each part number.
struct MeshBuffers {
    GlVertexArray vertexArray;
    GlBuffer vertices;
    GlBuffer indices;
    std::vector<MeshPart> parts;
};

// levels feeds GL_TEXTURE_MAX_LEVEL and textureLevelCount.
struct TextureEntry {
    GlTexture texture;
    int levels = 1;
};

// Attributes 0, 1 and 2 are position, normal and texture coordinate. The index buffer is bound
// while the vertex array is bound, because the element-array binding is stored in the vertex
// array.
MeshBuffers uploadMesh(const std::vector<MeshVertex> &vertices, const std::vector<std::uint32_t> &indices)
{
    MeshBuffers mesh;
    mesh.vertexArray = makeVertexArray();
    mesh.vertices = makeBuffer();
    glBindVertexArray(mesh.vertexArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // GL takes attribute offsets into the bound buffer in the form of pointers.
    const auto offset = [](std::size_t bytes) { return reinterpret_cast<const void *>(bytes); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, u)));
    // With no indices there is no element buffer, and the mesh can only be drawn with
    // glDrawArrays, as the floor is.
    if (!indices.empty()) {
        mesh.indices = makeBuffer();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.id());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    // Unbinding the vertex array here keeps later buffer binds from changing the recorded layout;
    // GL_ARRAY_BUFFER stays bound, as that binding is not vertex-array state.
    glBindVertexArray(0);
    return mesh;
}

// The floor: a 5000 x 5000 square in the plane y = 0, drawn as a two-triangle strip,
// whose texture repeats 100 times each way.
const std::vector<MeshVertex> kFloorQuad = {
    {{2500, 0, 2500}, {0, 1, 0}, 100, 100},
    {{2500, 0, -2500}, {0, 1, 0}, 100, 0},
    {{-2500, 0, 2500}, {0, 1, 0}, 0, 100},
    {{-2500, 0, -2500}, {0, 1, 0}, 0, 0},
};

// glGetString answers null on error, which becomes an empty string.
QString glString(GLenum name)
{
    const auto *text = reinterpret_cast<const char *>(glGetString(name));
    return text ? QString::fromUtf8(text) : QString();
}

// Swaps rows and columns of m[row][col]; used to turn the inverse into the inverse transpose.
Mat4 transposed(const Mat4 &m)
{
    Mat4 t;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            t.m[row][col] = m.m[col][row];
    }
    return t;
}

// Normals go by the inverse transpose; a flattening matrix has none, and what it
// draws (the shadow) is unlit, so any normal will do there. Column by column, as GL
// reads a mat3.
std::array<float, 9> normalMatrixOf(const Mat4 &worldView)
{
    Mat4 inverse;
    const Mat4 n = matrixInverse(worldView, inverse) ? transposed(inverse) : worldView;
    return {n.m[0][0], n.m[0][1], n.m[0][2], n.m[1][0], n.m[1][1], n.m[1][2], n.m[2][0], n.m[2][1], n.m[2][2]};
}

// Texels (RGBA floats) a layer stack keeps per layer and piece; see the vertex shader.
constexpr int kStackTexels = 8;
// The cap on cached stack meshes; on reaching it prepareStackMesh drops the whole cache rather
// than a single entry.
constexpr std::size_t kMaxStackMeshes = 8;
using StackKey = std::vector<std::pair<MeshId, int>>;

void uniformColour(GLint location, const Colour4 &c)
{
    glUniform4f(location, c.r, c.g, c.b, c.a);
}

} // namespace

// The pieces of a layer stack gathered into one mesh, each vertex tagged with its
// piece, so a whole stack is one instanced draw. Kept while the same pieces come again.
struct GlDevice::StackMesh {
    GlVertexArray vertexArray;
    GlBuffer vertices;
    // One float per vertex, the index of the piece the vertex came from, fed to attribute 3.
    GlBuffer pieceTags;
    GlBuffer indices;
    // Zero when the pieces gave no triangles; such entries are still cached, so a repeat of them
    // is answered at once with nothing to draw.
    GLsizei indexCount = 0;
};

// The render target. A plain one draws straight into the colour texture; a
// multisampled one draws into sample buffers that readBack resolves into it.
struct GlDevice::Target {
    GlFramebuffer framebuffer;
    // Only made when samples > 1; then it receives the drawing in place of the colour texture.
    GlRenderbuffer colourSamples;
    GlRenderbuffer depth;
    // Only made when samples > 1: a framebuffer over the colour texture that readBack blits the
    // samples into.
    GlFramebuffer resolve;
    // The texture colourTexture() hands out; when multisampled it only holds the picture after
    // readBack has resolved into it.
    GlTexture colour;
    QSize size;
    int samples = 1;
};

// Every GL object the device owns; the destructor drops it while the context is current.
struct GlDevice::Resources {
    Target target;
    // One build of the lighting program per texture stage (LightingProgram::Stage order).
    std::array<std::optional<LightingProgram>, 3> programs;
    MeshBuffers floor;
    std::unordered_map<TextureId, TextureEntry> textures;
    // Starts at 1 because 0 is what createTexture returns on failure; ids are never handed out
    // twice.
    TextureId nextTexture = 1;
    std::unordered_map<MeshId, MeshBuffers> meshes;
    MeshId nextMesh = 1;
    // A frame has few stacks (shadow, rings); more than that means the model changed.
    std::map<StackKey, StackMesh> stackMeshes;
    // The buffer behind stackTexture, refilled for each instanced batch in drawLayerStack.
    GlBuffer stackData;
    GlTexture stackTexture;
    // GL_MAX_TEXTURE_BUFFER_SIZE, which bounds how many layers one instanced draw can carry.
    GLint maxStackTexels = 0;
};

// Any early return leaves a failure recorded through fail(); before m_gl is made isValid() is
// false because m_gl is null, afterwards because m_failure is set.
GlDevice::GlDevice(std::unique_ptr<GlContext> context, QSize targetSize)
    : m_context(std::move(context))
    , m_size(targetSize)
{
    if (!m_context || !m_context->makeCurrent()) {
        fail(DeviceFailure::NoGraphics, QStringLiteral("no current OpenGL context"));
        return;
    }
    m_renderer = glString(GL_RENDERER);
    m_version = glString(GL_VERSION);
    // epoxy reports versions as ten times major plus minor, so 33 is 3.3; a GLES context is
    // refused whatever its version.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        fail(DeviceFailure::UnsupportedFormat, QStringLiteral("OpenGL 3.3 is needed, the context has %1").arg(m_version));
        return;
    }
    GLint maxSize = 0, maxTextureSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    // The colour texture and the depth renderbuffer must both fit, so the smaller limit wins:
    // 16384 and 8192 give 8192.
    m_maxSide = std::min(maxSize, maxTextureSize);
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamped so a query that leaves 0 still allows single-sampled targets.
    m_maxSamples = std::max(maxSamples, 1);

    m_gl = std::make_unique<Resources>();
    Resources &gl = *m_gl;
    // The failure kind is chosen by the prefix of makeTarget's size message, so rewording that
    // message changes the classification.
    const QString targetProblem = makeTarget(m_size, 1, gl.target);
    if (!targetProblem.isEmpty()) {
        fail(targetProblem.startsWith(QLatin1String("render target size")) ? DeviceFailure::CreationFailed
                                                                            : DeviceFailure::UnsupportedFormat,
             targetProblem);
        return;
    }

    for (LightingProgram::Stage stage : {LightingProgram::Stage::NoTexture, LightingProgram::Stage::TextureAlpha,
                                         LightingProgram::Stage::TextureTimesDiffuseAlpha}) {
        // Each stage's program sits at the index of its enum value, which is how prepareDraw finds
        // it.
        std::optional<LightingProgram> &program = gl.programs[static_cast<std::size_t>(stage)];
        program.emplace(stage);
        if (!program->isValid()) {
            fail(DeviceFailure::CreationFailed, QStringLiteral("lighting shaders: %1").arg(program->error()));
            return;
        }
    }
    // The floor has no indices and is drawn as a four-vertex strip.
    gl.floor = uploadMesh(kFloorQuad, {});
    gl.stackData = makeBuffer();
    gl.stackTexture = makeTexture();
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &gl.maxStackTexels);
    // Anisotropic filtering is core from 4.6, otherwise it needs one of the extensions; the
    // offered maximum is clamped to 1..16.
    if (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")
        || epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
        GLfloat offered = 1;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &offered);
        m_maxAnisotropy = std::clamp(offered, 1.0f, 16.0f);
    }

    // With clip control the depth range is 0..1 instead of GL's default -1..1; depthMinusOneToOne
    // tells each program which one is in force.
    const bool clipControl = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    if (clipControl)
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    // What never changes between draws goes into each program once: the depth mapping,
    // the texture units (picture on 0, layer stack on 1) and single draws by default
    // (drawLayerStack switches to stacked and back).
    for (const std::optional<LightingProgram> &program : gl.programs) {
        const LightingProgram::Locations &at = program->locations();
        glUseProgram(program->id());
        glUniform1i(at.depthMinusOneToOne, clipControl ? 0 : 1);
        glUniform1i(at.stacked, 0);
        glUniform1i(at.stack, 1);
        glUniform1i(at.texture, 0);
    }
    // LEQUAL lets a draw at the same depth pass: the second probe square in measureInvisibleAlpha,
    // at depth 0.5 like the first, is only drawn because of it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Colour blends over what is there; alpha accumulates coverage, so a picture
    // cleared to alpha 0 ends up with the alpha of what was drawn on it.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, m_size.width(), m_size.height());
    // Without dithering a colour lands on the same level in every pixel; measureInvisibleAlpha
    // compares exact bytes.
    glDisable(GL_DITHER);
    // Back faces are the ones culled; prepareDraw sets which winding is the front.
    glCullFace(GL_BACK);
    // A setup error is only logged; it does not make the device fail.
    if (glGetError() != GL_NO_ERROR)
        qCDebug(lcScene) << "GL error while setting up the device";
    // Measured last, because it draws through drawSubset and relies on the programs and the GL
    // state set above.
    m_invisibleAlpha = measureInvisibleAlpha();
    qCDebug(lcScene) << "GL device" << m_size << "on" << m_context->description() << m_renderer << m_version;
}

// Blends a source of alpha 0.49 / 255, white and then black, over pixels of levels 0 to
// 255 in a strip of the target, and answers that alpha if not one level moved. An 8-bit
// target that rounds to the nearest level keeps them all; one that truncates would not.
float GlDevice::measureInvisibleAlpha()
{
    // Just under half a level. White over level 0 gives 0.49 of a level, rounded to 0; black over
    // 255 gives 254.51, which rounds to 255 but would truncate to 254.
    constexpr float kProbeAlpha = 0.49f / 255.0f;
    constexpr std::array<int, 9> kLevels = {0, 1, 2, 127, 128, 129, 253, 254, 255};
    const int count = static_cast<int>(kLevels.size());
    // One pixel per level is needed in a single row, so a narrower target reports 0.
    if (m_size.width() < count)
        return 0;

    // Each of the first nine pixels of the bottom row is cleared, colour and alpha alike, to its
    // level through a one-pixel scissor.
    glBindFramebuffer(GL_FRAMEBUFFER, m_gl->target.framebuffer.id());
    glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < count; ++i) {
        const float level = static_cast<float>(kLevels[static_cast<std::size_t>(i)]) / 255.0f;
        glScissor(i, 0, 1, 1);
        glClearColor(level, level, level, level);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    // A square over the whole target at mid depth, coloured by its emission alone.
    MeshData square;
    // With all three matrices set to identity these positions are already clip coordinates, so the
    // square covers the whole target.
    square.vertices = {{{-1, -1, 0.5f}, {0, 0, -1}, 0, 0}, {{-1, 1, 0.5f}, {0, 0, -1}, 0, 0},
                       {{1, 1, 0.5f}, {0, 0, -1}, 0, 0}, {{1, -1, 0.5f}, {0, 0, -1}, 0, 0}};
    square.indices = {0, 1, 2, 0, 2, 3};
    square.parts = {{0, 0, 6}};
    const MeshId mesh = createMesh(square);
    // The draw state is saved because drawSubset sends whatever the members hold; it is put back
    // after the probe.
    const Mat4 world = m_world, view = m_view, projection = m_projection;
    const Material material = m_material;
    const Colour4 ambient = m_ambient;
    const CullMode cull = m_cullMode;
    m_world = m_view = m_projection = Mat4::identity();
    m_ambient = {0, 0, 0, 0};
    m_cullMode = CullMode::None;
    m_blend = true;
    // Given top-down like any scissor: prepareDraw turns y = height - 1 into GL row height -
    // (height - 1) - 1 = 0, the row that was cleared.
    m_scissor = QRect(0, m_size.height() - 1, count, 1);
    // Two draws, white emission and then black, so a shift upwards or downwards would both show.
    for (float source : {1.0f, 0.0f}) {
        Material probe;
        probe.diffuse = {0, 0, 0, kProbeAlpha};
        probe.emissive = {source, source, source, 1};
        m_material = probe;
        drawSubset(mesh, 0);
    }
    releaseMesh(mesh);
    m_world = world, m_view = view, m_projection = projection;
    m_material = material;
    m_ambient = ambient;
    m_cullMode = cull;
    m_blend = false;
    m_scissor.reset();
    glDisable(GL_SCISSOR_TEST);

    // Four bytes per pixel; byte i belongs to kLevels[i / 4], so every channel, alpha included,
    // must keep its level.
    std::array<std::uint8_t, 4 * kLevels.size()> pixels{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, count, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // A mesh id of 0 means createMesh failed and nothing was drawn, so the bytes prove nothing.
    if (mesh == 0 || glGetError() != GL_NO_ERROR)
        return 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] != kLevels[i / 4])
            return 0;
    }
    return kProbeAlpha;
}

// Returns an empty string on success and a message otherwise; on failure target may hold part of
// the objects, which the caller discards.
QString GlDevice::makeTarget(QSize size, int samples, Target &target) const
{
    if (size.width() < 1 || size.height() < 1 || size.width() > m_maxSide || size.height() > m_maxSide)
        return QStringLiteral("render target size %1 x %2 is not possible").arg(size.width()).arg(size.height());
    if (samples < 1 || samples > m_maxSamples)
        return QStringLiteral("%1 samples per pixel are not possible").arg(samples);
    // Clears errors left from earlier calls so the check after the attachments judges this target
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    target.size = size;
    target.samples = samples;
    target.colour = makeTexture();
    glBindTexture(GL_TEXTURE_2D, target.colour.id());
    // Storage only, no pixels; the drawing fills it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width(), size.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With a single level and a linear minifying filter the texture is complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    target.depth = makeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth.id());
    // The depth buffer takes the same sample count as the colour, as a framebuffer's attachments
    // must agree.
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.width(), size.height());
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width(), size.height());
    target.framebuffer = makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.id());
    if (samples > 1) {
        target.colourSamples = makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, target.colourSamples.id());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.width(), size.height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.colourSamples.id());
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.colour.id(), 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth.id());
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The resolve framebuffer is only checked once the drawing framebuffer is complete.
    if (complete && samples > 1) {
        target.resolve = makeFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, target.resolve.id());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.colour.id(), 0);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // Out of memory shows only as an error, not in the framebuffer's status.
    if (glGetError() != GL_NO_ERROR)
        complete = false;
    if (!complete)
        return QStringLiteral("no RGBA8 + depth 24 render target of %1 x %2 with %3 samples")
            .arg(size.width())
            .arg(size.height())
            .arg(samples);
    // The last framebuffer made stays bound; bind() binds the drawing one before any draw.
    return {};
}

bool GlDevice::setTarget(QSize size, int samples)
{
    if (!isValid() || !m_context->makeCurrent())
        return false;
    // The same size and sample count keep the target as it is.
    if (size == m_size && samples == m_gl->target.samples)
        return true;
    // The old target goes first: two large ones at once may not fit where one does.
    const QSize oldSize = m_size;
    const int oldSamples = m_gl->target.samples;
    m_gl->target = Target{};
    Target made;
    const QString problem = makeTarget(size, samples, made);
    if (!problem.isEmpty()) {
        qCDebug(lcScene) << "GL device:" << problem;
        // Drops the partly made objects before the old target is built again.
        made = Target{};
        // If even the old target cannot be remade the device fails for good; m_size stays the old
        // size either way.
        if (!makeTarget(oldSize, oldSamples, m_gl->target).isEmpty())
            fail(DeviceFailure::CreationFailed, QStringLiteral("the render target could not be made again"));
        return false;
    }
    m_gl->target = std::move(made);
    // The viewport follows at the next bind().
    m_size = size;
    return true;
}

int GlDevice::targetSamples() const
{
    // 1 when the constructor failed before the resources were made.
    return m_gl ? m_gl->target.samples : 1;
}

GlDevice::~GlDevice()
{
    if (!m_gl)
        return;
    // Resources are dropped while the context is current, so their GL objects are deleted in the
    // context they belong to.
    if (m_context && m_context->makeCurrent()) {
        m_gl.reset();
        m_context->doneCurrent();
    } else {
        // Without the context current the objects cannot be deleted one by one; they
        // go with the context itself, so only the bookkeeping is dropped here.
        qCWarning(lcScene) << "GL device released without its context";
        static_cast<void>(m_gl.release());
    }
}

void GlDevice::fail(DeviceFailure failure, const QString &reason)
{
    // A later failure replaces an earlier one.
    m_failure = failure;
    m_failureReason = reason;
    qCWarning(lcScene) << "GL device:" << reason;
}

bool GlDevice::isValid() const
{
    return m_failure == DeviceFailure::None && m_gl != nullptr;
}

// Rebinds the device's framebuffer and viewport each time, since readBack leaves the resolve
// framebuffer bound.
bool GlDevice::bind()
{
    if (!isValid() || !m_context->makeCurrent())
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_gl->target.framebuffer.id());
    glViewport(0, 0, m_size.width(), m_size.height());
    return true;
}

unsigned int GlDevice::colourTexture() const
{
    return m_gl ? m_gl->target.colour.id() : 0;
}

// Stored only; prepareDraw sends the matrices at the next draw.
void GlDevice::setTransform(TransformKind kind, const Mat4 &matrix)
{
    switch (kind) {
    case TransformKind::World:
        m_world = matrix;
        break;
    case TransformKind::View:
        m_view = matrix;
        break;
    case TransformKind::Projection:
        m_projection = matrix;
        break;
    }
}

Mat4 GlDevice::transform(TransformKind kind) const
{
    switch (kind) {
    case TransformKind::World: return m_world;
    case TransformKind::View: return m_view;
    case TransformKind::Projection: return m_projection;
    }
    // Only reached for a value outside the enumeration.
    return Mat4::identity();
}

// Top-down pixel rectangle; prepareDraw converts it to GL's bottom-up rows.
void GlDevice::setScissor(const std::optional<QRect> &pixels)
{
    m_scissor = pixels;
}

// A world-space plane; prepareDraw converts it to view space at each draw.
void GlDevice::setClipPlane(const std::optional<Plane> &worldPlane)
{
    m_clipPlane = worldPlane;
}

// Switches the light on; nothing in the device switches it off again.
void GlDevice::setLight(const PointLight &light)
{
    m_light = light;
    m_lightEnabled = true;
}

void GlDevice::setAmbient(const Colour4 &level)
{
    m_ambient = level;
}

void GlDevice::setMaterial(const Material &material)
{
    m_material = material;
}

void GlDevice::setTexture(TextureId texture)
{
    m_texture = texture;
}

void GlDevice::setTextureStage(TextureStageMode mode)
{
    m_stageMode = mode;
}

void GlDevice::setCullMode(CullMode mode)
{
    m_cullMode = mode;
}

void GlDevice::setAlphaBlend(bool on)
{
    m_blend = on;
}

// Clears the whole target, ignoring the scissor; masks are turned back on first so an earlier mask
// cannot keep parts from clearing.
void GlDevice::clear(std::uint32_t argb, float depth)
{
    if (!bind())
        return;
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    // Bits 24-31 are alpha, 16-23 red, 8-15 green, 0-7 blue: 0x80FF0000 clears to red 1, green 0,
    // blue 0, alpha 128/255.
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                 ((argb >> 24) & 0xFF) / 255.0f);
    glClearDepth(depth);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlDevice::beginScene()
{
    bind();
}

void GlDevice::endScene()
{
    // Flushes only when the target could be bound.
    if (bind())
        glFlush();
}

// Called only after bind() succeeded, so m_gl exists. Chooses the program by whether the current
// texture id names a live texture, then sends all stored state.
const LightingProgram &GlDevice::prepareDraw()
{
    const auto texture = m_gl->textures.find(m_texture);
    const bool hasTexture = texture != m_gl->textures.end();
    LightingProgram::Stage stage = LightingProgram::Stage::NoTexture;
    if (hasTexture) {
        // An id of 0 or of a released texture draws untextured.
        stage = m_stageMode == TextureStageMode::ModulateColourAndAlpha
            ? LightingProgram::Stage::TextureTimesDiffuseAlpha
            : LightingProgram::Stage::TextureAlpha;
    }
    const LightingProgram &program = *m_gl->programs[static_cast<std::size_t>(stage)];
    const LightingProgram::Locations &at = program.locations();
    glUseProgram(program.id());

    // Row-vector order, v·W·V. The row-major Mat4 is sent with transpose off, so GL reads its
    // transpose, the column-vector form of the same transform.
    const Mat4 worldView = m_world * m_view;
    glUniformMatrix4fv(at.worldView, 1, GL_FALSE, &worldView.m[0][0]);
    glUniformMatrix4fv(at.projection, 1, GL_FALSE, &m_projection.m[0][0]);
    const std::array<float, 9> normal3 = normalMatrixOf(worldView);
    glUniformMatrix3fv(at.normalMatrix, 1, GL_FALSE, normal3.data());

    // The light is placed in view space with the view matrix alone, the space the shader lights
    // in.
    const Vec3 lightPosition = vec3TransformCoord(m_light.position, m_view);
    glUniform3f(at.lightPosition, lightPosition.x, lightPosition.y, lightPosition.z);
    const Colour4 dark;
    uniformColour(at.lightDiffuse, m_lightEnabled ? m_light.diffuse : dark);
    uniformColour(at.lightSpecular, m_lightEnabled ? m_light.specular : dark);
    uniformColour(at.lightAmbient, m_lightEnabled ? m_light.ambient : dark);
    // A range of 0 is sent when the light is off; attenuation is sent either way.
    glUniform1f(at.lightRange, m_lightEnabled ? m_light.range : 0.0f);
    glUniform3f(at.attenuation, m_light.attenuation0, m_light.attenuation1, m_light.attenuation2);
    uniformColour(at.globalAmbient, m_ambient);
    uniformColour(at.materialDiffuse, m_material.diffuse);
    uniformColour(at.materialAmbient, m_material.ambient);
    uniformColour(at.materialSpecular, m_material.specular);
    uniformColour(at.materialEmissive, m_material.emissive);
    glUniform1f(at.materialPower, m_material.power);

    // Texture unit 0 is the active one outside drawLayerStack.
    glBindTexture(GL_TEXTURE_2D, hasTexture ? texture->second.texture.id() : 0);

    // Front faces are clockwise on screen; the mode names the winding that is culled.
    if (m_cullMode == CullMode::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glFrontFace(m_cullMode == CullMode::CounterClockwise ? GL_CW : GL_CCW);
    }
    if (m_blend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    if (m_clipPlane) {
        // The shader clips in view space: a world point v is v·V^-1 there, so the plane
        // (as a column p) becomes V^-1·p.
        Mat4 inverseView;
        // A singular view falls back to identity so the plane is still sent.
        if (!matrixInverse(m_view, inverseView))
            inverseView = Mat4::identity();
        const float plane[4] = {m_clipPlane->a, m_clipPlane->b, m_clipPlane->c, m_clipPlane->d};
        float inView[4] = {};
        // Multiplies the inverse view by the plane taken as a column.
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                inView[row] += inverseView.m[row][k] * plane[k];
        glUniform4f(program.locations().clipPlane, inView[0], inView[1], inView[2], inView[3]);
        glEnable(GL_CLIP_DISTANCE0);
    } else {
        // A plane every point lies in front of as well: Mesa's llvmpipe was seen to
        // clip by the distance written even with the clip distance switched off.
        glUniform4f(program.locations().clipPlane, 0, 0, 0, 1);
        glDisable(GL_CLIP_DISTANCE0);
    }
    if (m_scissor) {
        // GL counts rows from the bottom.
        glEnable(GL_SCISSOR_TEST);
        // With a height of 600, a scissor at y = 100 with height 50 starts at GL row 600 - 100 -
        // 50 = 450. Negative sizes become 0, which GL would otherwise reject.
        glScissor(m_scissor->x(), m_size.height() - m_scissor->y() - m_scissor->height(), std::max(m_scissor->width(), 0),
                  std::max(m_scissor->height(), 0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    return program;
}

// Draws each index range whose part number matches, so one part may be several ranges; an unknown
// mesh or part draws nothing.
void GlDevice::drawSubset(MeshId mesh, int part)
{
    if (!bind())
        return;
    const auto found = m_gl->meshes.find(mesh);
    if (found == m_gl->meshes.end())
        return;
    prepareDraw();
    glBindVertexArray(found->second.vertexArray.id());
    for (const MeshPart &range : found->second.parts) {
        if (range.part != part || range.indexCount == 0)
            continue;
        // The index buffer offset is given in bytes.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void *>(static_cast<std::size_t>(range.firstIndex) * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
}

void GlDevice::drawFloorQuad()
{
    if (!bind())
        return;
    prepareDraw();
    glBindVertexArray(m_gl->floor.vertexArray.id());
    // The floor has no index buffer, so it is drawn straight from its four vertices.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

// The key is the ordered list of (mesh, part), so the same pieces in another order make another
// stack mesh. Returns null when the pieces give no triangles.
const GlDevice::StackMesh *GlDevice::prepareStackMesh(const std::vector<StackPiece> &pieces)
{
    StackKey key;
    key.reserve(pieces.size());
    for (const StackPiece &piece : pieces)
        key.emplace_back(piece.mesh, piece.part);
    if (const auto found = m_gl->stackMeshes.find(key); found != m_gl->stackMeshes.end())
        return found->second.indexCount > 0 ? &found->second : nullptr;
    // The whole cache is cleared at once; more stacks than kMaxStackMeshes means the model
    // changed.
    if (m_gl->stackMeshes.size() >= kMaxStackMeshes)
        m_gl->stackMeshes.clear();

    // The pieces' vertices one after the other, tagged; their parts' triangles in the
    // order drawSubset would draw them.
    std::vector<MeshVertex> vertices;
    std::vector<float> tags;
    std::vector<std::uint32_t> indices;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const auto found = m_gl->meshes.find(pieces[p].mesh);
        // A missing mesh or one without indices is skipped, but p still counts it, so the tags
        // keep matching the pieces' places in the layer texels.
        if (found == m_gl->meshes.end() || !found->second.indices)
            continue;
        const MeshBuffers &mesh = found->second;
        GLint vertexBytes = 0, indexBytes = 0;
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.id());
        // Meshes keep no copy of their data in memory, so vertices and indices are read back from
        // their GL buffers.
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &vertexBytes);
        std::vector<MeshVertex> own(static_cast<std::size_t>(vertexBytes) / sizeof(MeshVertex));
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(own.size() * sizeof(MeshVertex)), own.data());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // The element-array binding belongs to the vertex array, so binding it is how the mesh's
        // index buffer is reached.
        glBindVertexArray(mesh.vertexArray.id());
        glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &indexBytes);
        std::vector<std::uint32_t> ownIndices(static_cast<std::size_t>(indexBytes) / sizeof(std::uint32_t));
        glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                           static_cast<GLsizeiptr>(ownIndices.size() * sizeof(std::uint32_t)), ownIndices.data());
        glBindVertexArray(0);

        // Indices are shifted past the vertices already gathered: if piece 0 had 4 vertices, piece
        // 1's index 2 becomes 6.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), own.begin(), own.end());
        tags.insert(tags.end(), own.size(), static_cast<float>(p));
        for (const MeshPart &range : mesh.parts) {
            if (range.part != pieces[p].part)
                continue;
            for (std::uint32_t i = 0; i < range.indexCount; ++i)
                indices.push_back(base + ownIndices[range.firstIndex + i]);
        }
    }

    StackMesh stack;
    stack.indexCount = static_cast<GLsizei>(indices.size());
    if (!indices.empty()) {
        MeshBuffers uploaded = uploadMesh(vertices, indices);
        stack.vertexArray = std::move(uploaded.vertexArray);
        stack.vertices = std::move(uploaded.vertices);
        stack.indices = std::move(uploaded.indices);
        stack.pieceTags = makeBuffer();
        glBindVertexArray(stack.vertexArray.id());
        glBindBuffer(GL_ARRAY_BUFFER, stack.pieceTags.id());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tags.size() * sizeof(float)), tags.data(),
                     GL_STATIC_DRAW);
        // Attribute 3 carries the piece tag beside the three attributes uploadMesh set.
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    const StackMesh &made = m_gl->stackMeshes.emplace(std::move(key), std::move(stack)).first->second;
    return made.indexCount > 0 ? &made : nullptr;
}

// Draws every layer of the stack with one instanced draw per batch, each instance a layer, reading
// its matrices and alpha from a texture buffer by piece tag.
void GlDevice::drawLayerStack(const std::vector<StackPiece> &pieces, const std::vector<StackLayer> &layers)
{
    if (pieces.empty() || layers.empty() || !bind())
        return;
    // Whatever is drawn, the state ends as if the draws had been made one by one.
    const StackPiece &lastPiece = pieces.back();
    // The world matrix the last separate draw would have left: the last piece, relative or not, in
    // the last layer.
    const Mat4 lastWorld = lastPiece.relative ? lastPiece.transform * layers.back().world : layers.back().world;
    Material lastMaterial = m_material;
    lastMaterial.diffuse.a = layers.back().alpha;

    // Three pieces give 3 × 8 = 24 texels per layer; with 65536 texels allowed, one batch takes
    // 65536 / 24 = 2730 layers.
    const int perLayer = static_cast<int>(pieces.size()) * kStackTexels;
    const int maxLayers = m_gl->maxStackTexels / perLayer;
    // With no stack mesh nothing is drawn, but the state below is still left as after the last
    // layer.
    const StackMesh *stackMesh = maxLayers > 0 ? prepareStackMesh(pieces) : nullptr;
    if (stackMesh) {
        const LightingProgram::Locations &at = prepareDraw().locations();
        // Tells the shader to take matrices from the texture buffer on unit 1 rather than from the
        // single-draw uniforms.
        glUniform1i(at.stacked, 1);
        glUniform1i(at.pieceCount, static_cast<GLint>(pieces.size()));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_BUFFER, m_gl->stackTexture.id());
        glBindVertexArray(stackMesh->vertexArray.id());

        // The same matrices the separate draws would send: world x view and its normal
        // matrix, worked out here exactly as prepareDraw does.
        std::vector<std::array<float, 4>> texels;
        // Layers go in batches of at most maxLayers, each with its own upload and instanced draw.
        for (std::size_t first = 0; first < layers.size(); first += static_cast<std::size_t>(maxLayers)) {
            const std::size_t count = std::min(layers.size() - first, static_cast<std::size_t>(maxLayers));
            texels.clear();
            texels.reserve(count * static_cast<std::size_t>(perLayer));
            for (std::size_t l = first; l < first + count; ++l) {
                for (const StackPiece &piece : pieces) {
                    const Mat4 world = piece.relative ? piece.transform * layers[l].world : layers[l].world;
                    const Mat4 worldView = world * m_view;
                    // Per layer and piece: four texels for the rows of world × view, three for the
                    // normal matrix columns and one holding the layer's alpha, kStackTexels in
                    // all.
                    for (int c = 0; c < 4; ++c)
                        texels.push_back({worldView.m[c][0], worldView.m[c][1], worldView.m[c][2], worldView.m[c][3]});
                    const std::array<float, 9> normal = normalMatrixOf(worldView);
                    for (int c = 0; c < 3; ++c)
                        texels.push_back({normal[3 * c], normal[3 * c + 1], normal[3 * c + 2], 0});
                    texels.push_back({layers[l].alpha, 0, 0, 0});
                }
            }
            glBindBuffer(GL_TEXTURE_BUFFER, m_gl->stackData.id());
            glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(texels.size() * sizeof(texels[0])), texels.data(),
                         GL_STREAM_DRAW);
            // Each texel is four 32-bit floats, matching the std::array<float, 4> entries
            // uploaded.
            glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, m_gl->stackData.id());
            // Instances are drawn in order, each one's triangles after the one before:
            // the blending sees the layers in the order of separate draws.
            glDrawElementsInstanced(GL_TRIANGLES, stackMesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(count));
        }
        glBindVertexArray(0);
        glBindBuffer(GL_TEXTURE_BUFFER, 0);
        glBindTexture(GL_TEXTURE_BUFFER, 0);
        glActiveTexture(GL_TEXTURE0);
        // Back to single draws, the default the constructor set.
        glUniform1i(at.stacked, 0);
    }
    m_world = lastWorld;
    m_material = lastMaterial;
}

TextureId GlDevice::createTexture(const QImage &picture, bool mipmapped, TextureWrap wrap)
{
    if (picture.isNull() || !bind())
        return 0;
    std::vector<QImage> levels;
    // A mipmapped texture gets the whole chain from boxFilteredMipChain; otherwise one level
    // converted to RGBA8888.
    if (mipmapped)
        levels = boxFilteredMipChain(picture);
    else
        levels.push_back(picture.convertToFormat(QImage::Format_RGBA8888));

    // Judge the upload by its own errors only.
    while (glGetError() != GL_NO_ERROR) {
    }
    TextureEntry entry;
    entry.texture = makeTexture();
    entry.levels = static_cast<int>(levels.size());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, entry.texture.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (int level = 0; level < entry.levels; ++level) {
        const QImage &image = levels[static_cast<std::size_t>(level)];
        // Row length in pixels, four bytes each, so padded rows are stepped over correctly.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(image.bytesPerLine() / 4));
        // The picture's first row goes first, so texture v = 0 is its top row.
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.constBits());
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // The last level is the last one uploaded, so a chain shorter than a full one still counts as
    // complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, entry.levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrapMode = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    // Anisotropy only for mipmapped textures that clamp at their edges.
    if (mipmapped && wrap == TextureWrap::ClampToEdge && m_maxAnisotropy > 1)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, m_maxAnisotropy);
    glBindTexture(GL_TEXTURE_2D, 0);
    // On any upload error the entry is dropped here and 0 returned.
    if (glGetError() != GL_NO_ERROR)
        return 0;

    const TextureId id = m_gl->nextTexture++;
    m_gl->textures.emplace(id, std::move(entry));
    return id;
}

void GlDevice::releaseTexture(TextureId texture)
{
    // Releasing also clears the current texture if it was this one, so later draws go untextured
    // instead of naming a dead id.
    if (!m_gl || !m_context->makeCurrent())
        return;
    m_gl->textures.erase(texture);
    if (m_texture == texture)
        m_texture = 0;
}

// Reads the wrap mode (T only, as S was set to the same) and the anisotropy back from GL; null for
// an unknown texture or an unbound device.
std::optional<GlDevice::TextureSampling> GlDevice::textureSampling(TextureId texture)
{
    if (!bind())
        return std::nullopt;
    const auto found = m_gl->textures.find(texture);
    if (found == m_gl->textures.end())
        return std::nullopt;
    glBindTexture(GL_TEXTURE_2D, found->second.texture.id());
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    GLfloat anisotropy = 1;
    if (m_maxAnisotropy > 1)
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, &anisotropy);
    glBindTexture(GL_TEXTURE_2D, 0);
    return TextureSampling{wrap == GL_REPEAT ? TextureWrap::Repeat : TextureWrap::ClampToEdge, anisotropy};
}

// 0 for an unknown texture, which textureLevel uses to refuse it.
int GlDevice::textureLevelCount(TextureId texture) const
{
    if (!m_gl)
        return 0;
    const auto found = m_gl->textures.find(texture);
    return found == m_gl->textures.end() ? 0 : found->second.levels;
}

QImage GlDevice::textureLevel(TextureId texture, int level)
{
    // A level inside the count implies the texture exists, so at() below cannot throw.
    if (level < 0 || level >= textureLevelCount(texture) || !bind())
        return {};
    glBindTexture(GL_TEXTURE_2D, m_gl->textures.at(texture).texture.id());
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    QImage image(width, height, QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // QImage rows are 4-byte aligned, matching the pack alignment set above.
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    glBindTexture(GL_TEXTURE_2D, 0);
    return image;
}

MeshId GlDevice::createMesh(const MeshData &mesh)
{
    // An empty mesh or any index past the vertices rejects the whole mesh with 0.
    if (mesh.vertices.empty() || !bind())
        return 0;
    for (std::uint32_t index : mesh.indices) {
        if (index >= mesh.vertices.size())
            return 0;
    }
    MeshBuffers buffers = uploadMesh(mesh.vertices, mesh.indices);
    for (const MeshPart &part : mesh.parts) {
        // A part reaching past the indices would read outside the buffer.
        if (static_cast<std::size_t>(part.firstIndex) + part.indexCount <= mesh.indices.size())
            buffers.parts.push_back(part);
    }
    const MeshId id = m_gl->nextMesh++;
    m_gl->meshes.emplace(id, std::move(buffers));
    return id;
}

void GlDevice::releaseMesh(MeshId mesh)
{
    if (!m_gl || !m_context->makeCurrent())
        return;
    // Stack meshes holding copies of this mesh's geometry are dropped as well, so the cache never
    // holds a combination naming a mesh that is gone.
    m_gl->meshes.erase(mesh);
    std::erase_if(m_gl->stackMeshes, [mesh](const auto &entry) {
        return std::any_of(entry.first.begin(), entry.first.end(), [mesh](const auto &piece) { return piece.first == mesh; });
    });
}

QImage GlDevice::readBack()
{
    if (!bind())
        return {};
    // Bytes B, G, R, A are ARGB32's own layout on this little-endian machine, so the
    // pixels need no conversion.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "ARGB32 is read as BGRA bytes");
    const Target &target = m_gl->target;
    // A multisampled target is resolved into the colour texture first, and the read then comes
    // from the resolve framebuffer.
    if (target.samples > 1) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.resolve.id());
        glBlitFramebuffer(0, 0, m_size.width(), m_size.height(), 0, 0, m_size.width(), m_size.height(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, target.resolve.id());
    }
    QImage image(m_size, QImage::Format_ARGB32);
    // A null image means it could not be allocated.
    if (image.isNull())
        return {};
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m_size.width(), m_size.height(), GL_BGRA, GL_UNSIGNED_BYTE, image.bits());
    // GL's first row is the bottom one; turned over in place.
    return std::move(image).mirrored(false, true);
}

DeviceCreation createGlDevice(GlContextCreation context, QSize targetSize)
{
    // A missing context with no failure recorded counts as NoGraphics.
    if (!context.context)
        return {nullptr, context.failure == DeviceFailure::None ? DeviceFailure::NoGraphics : context.failure,
                context.reason};
    // The device is returned even when it failed, together with its failure and reason.
    auto device = std::make_unique<GlDevice>(std::move(context.context), targetSize);
    const DeviceFailure failure = device->failure();
    QString reason = device->failureReason();
    return {std::move(device), failure, std::move(reason)};
}

DeviceCreation createEglDevice(QSize targetSize)
{
    return createGlDevice(EglSurfacelessContext::create(), targetSize);
}

DeviceCreation createQtDevice(QSize targetSize)
{
    return createGlDevice(QtGlContext::create(), targetSize);
}
