#pragma once
#include "scene/gl/GlObjects.h"

#include <QString>

// The shader program that stands in for the fixed-function pipeline: per-vertex
// lighting by one point light (view space, local viewer), texture stage 0 and the
// specular colour added after texturing, in one of three builds for the texture stage.
// It also draws layer stacks as instances, each
// instance's transforms and alpha read from a buffer texture. Uniform locations are
// looked up once.
class LightingProgram {
public:
    enum class Stage {
        NoTexture,                // colour and alpha lit
        TextureAlpha,             // colour = texture x lit, alpha = texture
        TextureTimesDiffuseAlpha, // colour = texture x lit, alpha = texture x lit
    };

    // Compiles and links; isValid() is false (and error() says why) on failure.
    explicit LightingProgram(Stage stage);

    bool isValid() const { return static_cast<bool>(m_program); }
    const QString &error() const { return m_error; }
    GLuint id() const { return m_program.id(); }

    struct Locations {
        GLint worldView = -1, normalMatrix = -1, projection = -1;
        GLint lightPosition = -1, lightDiffuse = -1, lightSpecular = -1, lightAmbient = -1;
        GLint lightRange = -1, attenuation = -1, globalAmbient = -1;
        GLint materialDiffuse = -1, materialAmbient = -1, materialSpecular = -1, materialEmissive = -1;
        GLint materialPower = -1;
        GLint depthMinusOneToOne = -1, texture = -1;
        GLint stacked = -1, pieceCount = -1, stack = -1;
        GLint clipPlane = -1;
    };
    const Locations &locations() const { return m_locations; }

private:
    GlProgramObject m_program;
    Locations m_locations;
    QString m_error;
};
