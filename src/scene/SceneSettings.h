#pragma once
#include "scene/Device.h"

#include <QColor>

#include <array>
#include <cstdint>

// The one record of 3D scene parameters: written by the 3D view panel, read by every
// frame. Angles are degrees. Colours are packed red + 256*green + 65536*blue.
// Everything starts at 0/false; start-up sets both colours to white and the first model
// selection applies the model's defaults.
struct SceneSettings {
    float ScaleX = 0, ScaleY = 0, ScaleZ = 0;       // 0.1-2, 0.05-2, 0.1-2
    float LightX = 0, LightY = 0, LightZ = 0;       // -500-500, 20-500, -500-500 (scene units)
    float LightBright = 0;                          // 0-1
    float CameraX = 0, CameraY = 0;                 // -500-500; the view moves by minus these
    float CameraZoom = 0;                           // -1000 to -250
    float CameraRotX = 0;                           // about y, -90-90
    float CameraRotY = 0;                           // about x, -180-0
    float CameraRotZ = 0;                           // about z, -180-180
    float ModelRotX = 0;                            // about y, -180-180
    float ModelRotY = 0;                            // about x, -180-180
    float ModelRotZ = 0;                            // about z, -180-180
    std::array<float, 5> ModelParams{};             // per model: CD lid/disc; box-set books
    std::int32_t ShadowStrength = 0;                // 0-255, higher is darker
    std::int16_t ShadowSmooth = 0;                  // 1-200 stacked shadow layers
    std::int32_t ReflectionLevel = 0;               // 0-255
    std::uint32_t BackColor = 0, FloorColor = 0;    // red + 256*green + 65536*blue
    bool FloorVisible = false, Reflect = false;
    float FloorY = 0;                               // computed by each normal model drawing
    std::int32_t CurrentModel = 0;                  // 0-8
};

inline constexpr std::uint32_t kWhite = 255u + 256u * 255u + 65536u * 255u;

// Between the packed form (red + 256*green + 65536*blue) and QColor.
inline QColor colourOfPacked(std::uint32_t packed)
{
    return QColor(int(packed % 256), int(packed / 256 % 256), int(packed / 65536 % 256));
}
inline std::uint32_t packedColour(const QColor &colour)
{
    return std::uint32_t(colour.red()) + 256u * std::uint32_t(colour.green()) + 65536u * std::uint32_t(colour.blue());
}

// The textures a frame draws with; owned by the scene device.
struct SceneTextures {
    std::array<TextureId, 15> faces{}; // slot n - 1 holds face n's picture
    TextureId floor = 0;
};
