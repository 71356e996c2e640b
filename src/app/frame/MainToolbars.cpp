/*
 * Builds the two fixed toolbars from button tables and adds them to strip. The system buttons and
 * the image bar's clipboard and history buttons are handed to CommandRegistry::forward with their
 * menu commands. Buttons from ToolSelection::kFirstToolPosition on become checkable members of one
 * exclusive group. Each is tagged with its position and tracked by the registry, and each answers
 * presses only after enableTool has registered it. ToolSelection's pressed position drives which
 * tool button is checked. The image bar starts hidden and is shown by setDocumentCount.
 */
#include "app/frame/MainToolbars.h"

#include "app/frame/CommandRegistry.h"
#include "app/frame/ToolSelection.h"
#include "base/AppPaths.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QToolBar>

namespace {

// One toolbar button: key is its object name and text, and tip is its tooltip.
struct Button {
    const char *key;
    const char *tip;
    // Null means the picture file is named after the key; Zoom uses "Mag" and so loads
    // toolbar/Mag.png.
    const char *picture; // when it is not named by the key
};

// `TB2` in order; an empty key is a separator. Positions count from 1, separators included.
constexpr Button kImageButtons[] = {
    {"Cut", "Cut selection", nullptr},
    {"Copy", "Copy selection", nullptr},
    {"Paste", "Paste copied or cutted selection.", nullptr},
    {"PasteFromFile", "Paste image from hard disk", nullptr},
    {"", "", nullptr},
    {"Undo", "Undo last change", nullptr},
    {"Redo", "Redo last Undo", nullptr},
    {"", "", nullptr},
    {"Pointer", "Mouse pointer", nullptr},
    {"Select", "Select an area in the current image.", nullptr},
    {"FreeSelect", "Free Hand Selection.", nullptr},
    {"Pen", "Draw a freehand line.", nullptr},
    {"Eraser", "Erase parts of the current image.", nullptr},
    {"Flood", "Flood fill areas of the current image.", nullptr},
    {"Line", "Draw a straight line.", nullptr},
    {"PolyLine", "Draw a series of connected straight lines.", nullptr},
    {"Shapes", "Draw preset shapes.", nullptr},
    {"ColorWand", "Effect brush", nullptr},
    {"ColorPick", "Picks a color from bitmap.", nullptr},
    {"Zoom", "Zoom In/Out", "Mag"},
    {"Text", "Insert Text", nullptr},
};

QAction *addButton(QToolBar &bar, const AppPaths &paths, const Button &button)
{
    const QString key = QString::fromLatin1(button.key);
    // For example, Cut has no picture and loads toolbar/Cut.png.
    const QString picture = button.picture ? QString::fromLatin1(button.picture) : key;
    QAction *action = bar.addAction(QIcon(paths.dataFile(QStringLiteral("toolbar/%1.png").arg(picture))), key);
    action->setObjectName(key);
    // The tip is read as UTF-8, while the key and picture are read as Latin-1.
    action->setToolTip(QString::fromUtf8(button.tip));
    return action;
}

} // namespace

// Both toolbars are parented to strip and the action group to this, so strip's destruction takes
// all of them.
MainToolbars::MainToolbars(QToolBar &strip, const AppPaths &paths, CommandRegistry &registry, ToolSelection &tools,
                           const Commands &commands)
    : QObject(&strip), m_system(new QToolBar(&strip)), m_image(new QToolBar(&strip)),
      m_toolGroup(new QActionGroup(this)), m_registry(registry), m_tools(tools)
{
    m_system->setObjectName(QStringLiteral("TB_System"));
    m_image->setObjectName(QStringLiteral("TB2"));
    // Same fixed setup for both bars: they stay in the strip at 24×24 icons.
    for (QToolBar *bar : {m_system, m_image}) {
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setIconSize(QSize(24, 24));
    }

    const Button systemButtons[] = {{"New", "New image.", nullptr},
                                    {"Open", "Open saved image.", nullptr},
                                    {"Save", "Save Image.", nullptr}};
    registry.forward(addButton(*m_system, paths, systemButtons[0]), commands.newImage);
    registry.forward(addButton(*m_system, paths, systemButtons[1]), commands.open);
    registry.forward(addButton(*m_system, paths, systemButtons[2]), commands.save);

    // Separators count, so Cut is 1, Undo is 6 and Pointer is 9, after the separators at 5 and 8;
    // the last tool, Text, is 21.
    int position = 0;
    for (const Button &button : kImageButtons) {
        ++position;
        // An empty key (first character '\0') marks a separator, which adds no action.
        if (!*button.key) {
            m_image->addSeparator();
            continue;
        }
        QAction *action = addButton(*m_image, paths, button);
        // Only tool buttons get the "position" property; toolButton relies on it to find them
        // again.
        if (position >= ToolSelection::kFirstToolPosition) {
            action->setCheckable(true);
            m_toolGroup->addAction(action);
            action->setProperty("position", position);
            registry.track(action);
        }
    }
    // Exclusive: checking one tool button unchecks the one checked before.
    m_toolGroup->setExclusive(true);

    // button() matches by object name, so these keys must equal the table's; a mismatch returns
    // null.
    registry.forward(button(QStringLiteral("Cut")), commands.cut);
    registry.forward(button(QStringLiteral("Copy")), commands.copy);
    registry.forward(button(QStringLiteral("Paste")), commands.paste);
    // Select is the tool that places the pasted picture; its button stays as it was.
    QAction *pasteFromFile = button(QStringLiteral("PasteFromFile"));
    // tools is the context object, so this connection goes away if tools is destroyed first.
    connect(pasteFromFile, &QAction::triggered, &tools, [&tools] { tools.setCurrentTool(ToolSelection::kSelect); });
    registry.forward(pasteFromFile, commands.pasteFromFile);
    registry.forward(button(QStringLiteral("Undo")), commands.undo);
    registry.forward(button(QStringLiteral("Redo")), commands.redo);

    // Positions without a tool button yield null and are ignored.
    connect(&tools, &ToolSelection::pressedPositionChanged, this, [this](int pressed) {
        if (QAction *action = toolButton(pressed))
            action->setChecked(true);
    });
    // The result is used without a check, so the pressed position at this point must be a tool
    // button's.
    toolButton(tools.pressedPosition())->setChecked(true);
    // Only the Pointer button is registered here; the other tools' buttons stay unregistered until
    // enableTool is called for them.
    enableTool(ToolSelection::kPointer);

    strip.addWidget(m_system);
    // The returned action is kept because the toolbar widget's visibility is switched through it.
    m_imageBarAction = strip.addWidget(m_image);
    // With no document yet, TB2 starts hidden.
    setDocumentCount(0);
}

QAction *MainToolbars::button(const QString &key) const
{
    // Searches TB_System before TB2 and returns the first action whose object name equals key.
    for (QToolBar *bar : {m_system, m_image})
        for (QAction *action : bar->actions())
            if (action->objectName() == key)
                return action;
    return nullptr;
}

QAction *MainToolbars::toolButton(int position) const
{
    // Looks only at the tool group, so a clipboard or history button's position never matches.
    for (QAction *action : m_toolGroup->actions())
        if (action->property("position").toInt() == position)
            return action;
    return nullptr;
}

void MainToolbars::enableTool(int tool)
{
    // Tool numbers sit three above button positions; for example, tool 24 maps to position 21, the
    // Text button.
    const int position = tool - 3;
    QAction *action = toolButton(position);
    // Returns without change when there is no button or it is already handled, so repeated calls
    // register one handler.
    if (!action || m_registry.isHandled(action))
        return;
    // The handler presses the tool in ToolSelection, then re-checks the button of whatever
    // position ended up pressed.
    m_registry.handle(action, [this, position] {
        m_tools.pressToolButton(position);
        // A press the rule turned back (Text) shows the button it went back to.
        if (QAction *pressed = toolButton(m_tools.pressedPosition()))
            pressed->setChecked(true);
    });
}

// Any count above zero shows TB2; zero or less hides it.
void MainToolbars::setDocumentCount(int count)
{
    // A widget in a toolbar is shown and hidden through its action.
    m_imageBarAction->setVisible(count > 0);
}
