#pragma once

// The drawing tools by `CurrentTool` number: the image tool bar button's position + 3.
namespace ToolId {
inline constexpr int Pointer = 12;
inline constexpr int Select = 13;
inline constexpr int FreeSelect = 14;
inline constexpr int Pen = 15;
inline constexpr int Eraser = 16;
inline constexpr int Flood = 17;
inline constexpr int Line = 18;
inline constexpr int PolyLine = 19;
inline constexpr int Shapes = 20;
inline constexpr int ColorWand = 21;
inline constexpr int ColorPick = 22;
inline constexpr int Zoom = 23;
inline constexpr int Text = 24;
} // namespace ToolId

enum class PenTip { Round = 0, LeftSlash = 1, RightSlash = 2, HorizontalBar = 3, VerticalBar = 4 };
enum class ShapeKind { Square = 0, Rectangle = 1, Circle = 2, Oval = 3 };
enum class EffectKind { Brighten = 0, Darken = 1, AddRed = 2, AddGreen = 3, AddBlue = 4 };

// The tool settings palette's values, shared by every image window and read by the
// tools at the moment they act. The palette window writes them; `vantrel-cli paint`
// sets them from its options. Sliders hold whatever value they are given: the palette
// keeps its own ranges, the command line may go beyond them.
struct ToolSettings {
    int Slider1 = 1;  // pen nib half-length S (slash and bar tips)
    int Slider2 = 1;  // drawing width: pen, eraser, line, polyline
    int Slider3 = 1;  // shape outline width
    int Slider4 = 4;  // effect brush intensity I
    int Slider5 = 10; // effect brush radius R
    int Slider6 = 10; // effect brush steps N
    PenTip penTip = PenTip::Round;
    ShapeKind shapeKind = ShapeKind::Square;
    bool filled = false;     // "FILLED" (else "OUTLINE")
    bool cutAndDrag = false; // "CUT AND DRAG" (else "COPY AND DRAG")
    EffectKind effect = EffectKind::Brighten; // `Combo2`
};
