/*
 * Builds the GLSL 3.30 core program that LightingProgram wraps: the vertex shader lights and
 * places each vertex, and the fragment shader applies the texture stage chosen by a define. The
 * constructor picks the define for its stage, compiles both shaders with compile and links them.
 * Only on success does it keep the program and look up every uniform location once, so that each
 * draw can send state by location. Any compile or link log lands in m_error and leaves the program
 * empty.
 */
#include "scene/gl/LightingProgram.h"

#include <algorithm>
#include <vector>

namespace {

// Matrices arrive as the scene's row-vector matrices, uploaded as they are: GLSL reads
// them column by column, i.e. transposed, so "M * v" here is the scene's "v * M".
const char *const kVersion = "#version 330 core\n";

// For a layer-stack draw, the world-view matrix, normal matrix and alpha come from texels of
// u_stack; e.g. instance 2, piece 1 of 3 pieces reads texels (2 * 3 + 1) * 8 = 56 to 63.
// Attenuation is 1 / (c + l d + q d²) inside u_lightRange and 0 beyond, so (1, 0, 0.25) at d = 2
// gives 0.5. A depth of z/w in 0..1 becomes 2z - w, so z = 0 lands at -1 and z = w at 1.
const char *const kVertexShader = R"(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in float a_piece; // which piece of a layer stack (0 elsewhere)

uniform mat4 u_worldView;
uniform mat3 u_normalMatrix;
uniform mat4 u_projection;
uniform vec3 u_lightPosition; // view space
uniform vec4 u_lightDiffuse;
uniform vec4 u_lightSpecular;
uniform vec4 u_lightAmbient;
uniform float u_lightRange;
uniform vec3 u_attenuation;   // constant, linear, quadratic
uniform vec4 u_globalAmbient;
uniform vec4 u_materialDiffuse;
uniform vec4 u_materialAmbient;
uniform vec4 u_materialSpecular;
uniform vec4 u_materialEmissive;
uniform float u_materialPower;
uniform bool u_depthMinusOneToOne;
// A layer stack: per instance (layer) and piece, 8 texels: the world-view matrix's
// columns, the normal matrix's columns and the layer's alpha.
uniform bool u_stacked;
uniform int u_pieceCount;
uniform samplerBuffer u_stack;
// Kept where dot(u_clipPlane, view position) >= 0 when GL_CLIP_DISTANCE0 is on.
uniform vec4 u_clipPlane;

out vec4 v_diffuse;
out vec3 v_specular;
out vec2 v_uv;

vec3 safeNormalize(vec3 v)
{
    float len = length(v);
    return len > 0.0 ? v / len : v;
}

void main()
{
    mat4 worldView = u_worldView;
    mat3 normalMatrix = u_normalMatrix;
    float alpha = u_materialDiffuse.a;
    if (u_stacked) {
        int base = (gl_InstanceID * u_pieceCount + int(a_piece + 0.5)) * 8;
        worldView = mat4(texelFetch(u_stack, base), texelFetch(u_stack, base + 1), texelFetch(u_stack, base + 2),
                         texelFetch(u_stack, base + 3));
        normalMatrix = mat3(texelFetch(u_stack, base + 4).xyz, texelFetch(u_stack, base + 5).xyz,
                            texelFetch(u_stack, base + 6).xyz);
        alpha = texelFetch(u_stack, base + 7).x;
    }
    vec4 viewPosition = worldView * vec4(a_position, 1.0);
    // Flattening (shadow) matrices leave w != 1.
    vec3 p = abs(viewPosition.w) > 1e-20 ? viewPosition.xyz / viewPosition.w : viewPosition.xyz;
    vec3 n = safeNormalize(normalMatrix * a_normal);

    vec3 toLight = u_lightPosition - p;
    float distance = length(toLight);
    float attenuation = 0.0;
    if (distance <= u_lightRange) {
        float denominator = dot(u_attenuation, vec3(1.0, distance, distance * distance));
        attenuation = denominator > 0.0 ? 1.0 / denominator : 0.0;
    }
    vec3 l = distance > 0.0 ? toLight / distance : vec3(0.0);
    float nDotL = max(dot(n, l), 0.0);

    vec3 ambient = u_materialAmbient.rgb * (u_globalAmbient.rgb + attenuation * u_lightAmbient.rgb);
    vec3 diffuse = u_materialDiffuse.rgb * u_lightDiffuse.rgb * nDotL * attenuation;
    vec3 specular = vec3(0.0);
    if (nDotL > 0.0) {
        vec3 h = safeNormalize(safeNormalize(-p) + l);
        float nDotH = max(dot(n, h), 0.0);
        if (nDotH > 0.0)
            specular = u_materialSpecular.rgb * u_lightSpecular.rgb * pow(nDotH, u_materialPower) * attenuation;
    }

    v_diffuse = vec4(clamp(ambient + diffuse + u_materialEmissive.rgb, 0.0, 1.0),
                     clamp(alpha, 0.0, 1.0));
    v_specular = clamp(specular, 0.0, 1.0);
    v_uv = a_uv;

    gl_ClipDistance[0] = dot(u_clipPlane, vec4(p, 1.0));
    vec4 clip = u_projection * viewPosition;
    // The projection maps depth to 0..1; without clip control GL wants -1..1.
    if (u_depthMinusOneToOne)
        clip.z = 2.0 * clip.z - clip.w;
    gl_Position = clip;
}
)";

// The texture stage is chosen when the program is built (TEXTURE_STAGE: 0 no texture,
// 1 alpha from the texture, 2 alpha = texture x diffuse), so each draw runs only the
// work its stage needs; a software renderer pays for every fragment of a branch.
const char *const kFragmentShader = R"(
in vec4 v_diffuse;
in vec3 v_specular;
in vec2 v_uv;

uniform sampler2D u_texture;

out vec4 fragColour;

void main()
{
    vec4 colour = v_diffuse;
#if TEXTURE_STAGE != 0
    vec4 texel = texture(u_texture, v_uv);
    colour.rgb *= texel.rgb;
#if TEXTURE_STAGE == 2
    colour.a = texel.a * v_diffuse.a;
#else
    colour.a = texel.a;
#endif
#endif
    fragColour = vec4(min(colour.rgb + v_specular, vec3(1.0)), colour.a);
}
)";

// Compiles one shader from the version line, the stage define and the body. On failure it puts the
// info log in error and returns an empty owner, so the caller can test it with operator bool; the
// failed shader object is deleted as its owner goes.
GlShader compile(GLenum kind, const char *defines, const char *source, QString &error)
{
    GlShader shader(glCreateShader(kind));
    // #version must come first, and the define must come before the body whose #if tests
    // TEXTURE_STAGE.
    const char *const parts[] = {kVersion, defines, source};
    glShaderSource(shader.id(), 3, parts, nullptr);
    glCompileShader(shader.id());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader.id(), GL_INFO_LOG_LENGTH, &length);
    // The buffer holds at least one zeroed char, so a driver that reports no log length still
    // yields an empty, terminated string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader.id(), length, nullptr, log.data());
    error = QString::fromUtf8(log.data());
    return GlShader();
}

} // namespace

LightingProgram::LightingProgram(Stage stage)
{
    const char *defines = "#define TEXTURE_STAGE 0\n";
    if (stage == Stage::TextureAlpha)
        defines = "#define TEXTURE_STAGE 1\n";
    else if (stage == Stage::TextureTimesDiffuseAlpha)
        defines = "#define TEXTURE_STAGE 2\n";
    // Both shaders are compiled even if the first fails; m_error keeps the log of the last one
    // that failed.
    GlShader vertex = compile(GL_VERTEX_SHADER, defines, kVertexShader, m_error);
    GlShader fragment = compile(GL_FRAGMENT_SHADER, defines, kFragmentShader, m_error);
    if (!vertex || !fragment)
        return;
    GlProgramObject program(glCreateProgram());
    glAttachShader(program.id(), vertex.id());
    glAttachShader(program.id(), fragment.id());
    glLinkProgram(program.id());
    // Detaching after the link lets the shader objects be deleted when vertex and fragment go at
    // the end of the constructor; the linked program keeps its code.
    glDetachShader(program.id(), vertex.id());
    glDetachShader(program.id(), fragment.id());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program.id(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program.id(), length, nullptr, log.data());
        m_error = QString::fromUtf8(log.data());
        return;
    }
    // Only a linked program is kept, so isValid() is false after any compile or link failure.
    m_program = std::move(program);
    const GLuint id = m_program.id();
    // Names that are not active in this build, such as u_texture when TEXTURE_STAGE is 0, may give
    // -1, and GL's uniform calls ignore that location. The list's order must match the fields of
    // Locations, because it fills them by aggregate initialization.
    auto at = [id](const char *name) { return glGetUniformLocation(id, name); };
    m_locations = {
        at("u_worldView"), at("u_normalMatrix"), at("u_projection"),
        at("u_lightPosition"), at("u_lightDiffuse"), at("u_lightSpecular"), at("u_lightAmbient"),
        at("u_lightRange"), at("u_attenuation"), at("u_globalAmbient"),
        at("u_materialDiffuse"), at("u_materialAmbient"), at("u_materialSpecular"), at("u_materialEmissive"),
        at("u_materialPower"),
        at("u_depthMinusOneToOne"), at("u_texture"),
        at("u_stacked"), at("u_pieceCount"), at("u_stack"),
        at("u_clipPlane"),
    };
}
