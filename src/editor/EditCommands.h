#pragma once
#include "editor/LayersSystem.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class ImageDocument;
class LayerClipboard;
class Prompts;

// The image menus' turns. A selected layer turns alone (its transform, no history step);
// without one the background turns and the step is recorded.
enum class ImageTurn { FlipVertical, FlipHorizontal, Rotate90Cw, Rotate90Ccw };

// The Edit menu's and the context menu's commands on one document, as its window shows
// it. Made for each command run from the window's state at that moment.
struct EditContext {
    ImageDocument &document;
    // The window's scroll values (HS, VS), in zoomed pixels, and its zoom Factor: a
    // pasted layer goes to the top-left of the visible area, scroll / Factor.
    QPoint scroll;
    double Factor = 1.0;
    LayerClipboard &clipboard;
    Prompts &prompts;
};

// What the Edit and context menus offer for a document (UpdateEditMenus).
struct EditMenuState {
    bool layerSelected = false; // Cut, Copy, Merge with background, Select None
    LayersSystem::ReorderState order;
};

class EditCommands {
public:
    explicit EditCommands(EditContext context) : m_context(context) {}

    static EditMenuState UpdateEditMenus(const ImageDocument &document);

    // Each needs a selected layer and does nothing (false) without one.
    bool Copy();
    // Copy, then the layer leaves the stack; it lives on as the copied layer.
    bool Cut();
    // Pastes the clipboard as a new front layer at the visible top-left: a selected
    // clone of the copied layer, or an unselected bitmap layer of a picture from
    // elsewhere. False when the clipboard holds no picture.
    bool Paste();
    // A picture file, transparency kept, as a selected front layer at (0, 0). An
    // unreadable file adds nothing and says which file and why.
    bool PasteFromFile(const QString &path);
    // Draws the layer's content into the background and removes the layer; one history step.
    bool MergeWithBackground();
    // Discards the selected layer; the background is left alone.
    bool SelectNone();
    void turn(ImageTurn turn);

    // The context menu's layer order commands on the selected layer.
    void BringToBack();
    void StepBack();
    void StepFront();
    void BringToFront();

    // Adds a pasted layer in front, selecting it when asked; the document is redrawn
    // where it and the previous selection's handles show.
    static void addLayer(ImageDocument &document, const std::shared_ptr<Layer> &layer, bool select);

private:
    void reorder(void (LayersSystem::*command)());

    EditContext m_context;
};

// Paste As New Image: the size of the new image and what goes on it. A copied layer
// gives the box of its four turned corners (at least 1 x 1) and its clone is placed so
// that all of it shows; a picture from elsewhere gives its own size, at (0, 0).
struct NewImagePaste {
    QSize size;
    std::shared_ptr<Layer> layer;
    bool select = false;
};
// Nothing when the clipboard holds no picture: then no window opens.
std::optional<NewImagePaste> pasteForNewImage(const LayerClipboard &clipboard);
