#include "app/frame/ToolSelection.h"

ToolSelection::ToolSelection(QObject *parent) : QObject(parent) {}

ToolSelection::PaletteTab ToolSelection::paletteTabFor(int tool)
{
    switch (tool) {
    case 15: // Pen
    case 16: // Eraser
    case 18: // Line
    case 19: // PolyLine
        return PaletteTab::Pen;
    case 20:
        return PaletteTab::Shapes;
    case 13:
    case 14:
        return PaletteTab::Selection;
    case 21:
        return PaletteTab::EffectBrush;
    default:
        return PaletteTab::None;
    }
}

void ToolSelection::setCurrentTool(int tool)
{
    if (tool == m_tool)
        return;
    m_tool = tool;
    Q_EMIT currentToolChanged(tool);
}

void ToolSelection::press(int position)
{
    if (position != m_pressed) {
        m_pressed = position;
        Q_EMIT pressedPositionChanged(position);
    }
}

void ToolSelection::pressToolButton(int position)
{
    if (position < kFirstToolPosition || position > kLastToolPosition)
        return;
    press(position);
    setCurrentTool(position + 3);

    switch (m_tool) {
    case kPolyLine:
        if (m_hooks.startPolyline)
            m_hooks.startPolyline();
        break;
    case kColorPick:
        if (m_hooks.showColorBox)
            m_hooks.showColorBox();
        break;
    case kText:
        if (m_hooks.showTextDialog)
            m_hooks.showTextDialog();
        if (m_hooks.setSelectNoneEnabled)
            m_hooks.setSelectNoneEnabled(true);
        // The text is placed and moved with the selection tool afterwards.
        press(kSelect - 3);
        setCurrentTool(kSelect);
        return;
    default:
        break;
    }
    if (m_hooks.setSelectNoneEnabled)
        m_hooks.setSelectNoneEnabled(false);

    if (m_toolsTabSet)
        return;
    const PaletteTab tab = paletteTabFor(m_tool);
    if (tab == PaletteTab::None)
        return;
    // Set while the palette changes its tab, so that it does not pick a tool back.
    // Without a palette nobody would clear it.
    m_toolsTabSet = static_cast<bool>(m_hooks.selectPaletteTab);
    if (m_hooks.selectPaletteTab)
        m_hooks.selectPaletteTab(tab);
    if (m_hooks.toolSettingsChecked && !m_hooks.toolSettingsChecked() && m_hooks.showToolSettings)
        m_hooks.showToolSettings();
}
