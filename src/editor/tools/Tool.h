#pragma once
#include "editor/tools/ToolContext.h"

#include <QRect>

class ToolOverlay;

// One drawing tool. The window's CanvasInput runs the steps every tool shares (layer hit
// test and drag, busy pointer, middle button, CurDrawcolor, ruler marks, auto-scroll,
// context menu) and hands a tool only what is left:
//  - press: a left or right press that hit no layer, CurDrawcolor already chosen;
//  - hover: every move while no layer is dragged, before the buttons are looked at;
//  - drag: a move with the left or right button held;
//  - release: any release that ends no layer drag and opens no menu; the answer says
//    whether the document records a history step for it.
class Tool {
public:
    enum class After { Backup, Nothing };

    Tool(ToolContext &context, CanvasState &state, ToolOverlay &overlay)
        : m_context(context), m_state(state), m_overlay(overlay)
    {
    }
    virtual ~Tool() = default;
    Tool(const Tool &) = delete;
    Tool &operator=(const Tool &) = delete;

    virtual void press(const ToolEvent &) {}
    // True when the move ends here (the colour picker's hover).
    virtual bool hover(const ToolEvent &) { return false; }
    virtual void drag(const ToolEvent &) {}
    virtual After release(const ToolEvent &) { return After::Backup; }
    // The pointer over the canvas while this tool is current.
    virtual void showCursor(ToolUi &ui) const { ui.setCursor(Qt::CrossCursor); }
    // Selections scroll the view when dragged near the canvas's edge.
    virtual bool autoScrolls() const { return false; }

protected:
    // The background was painted in rect: repaint and remember it for the history.
    void painted(const QRect &rect);

    ToolContext &m_context;
    CanvasState &m_state;
    ToolOverlay &m_overlay;
};
