#pragma once
#include <QObject>
#include <functional>

// The image toolbar's tool state: `CurrentTool` (12 Pointer .. 24 Text, the pressed
// button's position + 3), which tool button is pressed, and `ToolsTabSet`. The toolbar
// widgets only mirror it. Hooks stand for the parts that act on a press: the active
// document, the text dialog and the palettes; an unset hook does nothing.
class ToolSelection : public QObject {
    Q_OBJECT
public:
    static constexpr int kPointer = 12;
    static constexpr int kSelect = 13;
    static constexpr int kPolyLine = 19;
    static constexpr int kColorPick = 22;
    static constexpr int kText = 24;
    static constexpr int kFirstToolPosition = 9;
    static constexpr int kLastToolPosition = 21;

    // Tabs of the tool settings palette, as it numbers them.
    enum class PaletteTab { None = 0, Pen = 1, Shapes = 2, Selection = 3, EffectBrush = 4 };
    static PaletteTab paletteTabFor(int tool);

    struct Hooks {
        std::function<void()> startPolyline;              // the active document's `CurPoly` = true
        std::function<void()> showColorBox;               // shows it and checks "&Color Box" in both menus
        std::function<void()> showTextDialog;             // modal
        std::function<void(bool)> setSelectNoneEnabled;   // the active document's "Select None"
        std::function<void(PaletteTab)> selectPaletteTab; // its handler calls clearToolsTabSet()
        std::function<void()> showToolSettings;           // when its View item is unchecked: check it, show it
        std::function<bool()> toolSettingsChecked;
    };

    explicit ToolSelection(QObject *parent = nullptr);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    const Hooks &hooks() const { return m_hooks; }

    int CurrentTool() const { return m_tool; }
    // Position (9..21) of the tool button shown pressed; it may differ from CurrentTool
    // (paste from file makes Select current without pressing its button).
    int pressedPosition() const { return m_pressed; }
    bool ToolsTabSet() const { return m_toolsTabSet; }
    void clearToolsTabSet() { m_toolsTabSet = false; }

    // A press of the tool button at position (9..21); other positions are ignored.
    void pressToolButton(int position);
    // The toolbar's "PasteFromFile" sets Select as the tool to place the picture with.
    void setCurrentTool(int tool);

Q_SIGNALS:
    void currentToolChanged(int tool);
    // The button to show pressed changed (also when a press is reverted).
    void pressedPositionChanged(int position);

private:
    void press(int position);

    Hooks m_hooks;
    int m_tool = kPointer;
    int m_pressed = kPointer - 3;
    bool m_toolsTabSet = false;
};
