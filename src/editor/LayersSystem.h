#pragma once
#include "editor/Layer.h"

#include <memory>
#include <vector>

// The layer stack of one image document and its selection.
//
// Kept sorted at all times: layers() runs from the back (order n) to the front (order 1),
// so drawing in that order puts the front layer on top, and with n layers the orders are
// exactly 1..n, each once. SortLayers exists for callers that changed orders themselves.
//
// Misuse (a layer that is not in the stack, an order outside 1..n+1, two entries for one
// layer) is a programming error: it asserts in debug builds and otherwise leaves the
// stack as it was.
class LayersSystem {
public:
    using LayerList = std::vector<std::shared_ptr<Layer>>;

    // Back to front.
    const LayerList &layers() const { return m_layers; }
    int count() const { return int(m_layers.size()); }
    bool isEmpty() const { return m_layers.empty(); }
    // The layer of the given order, 1 (front) to count(); null outside that range.
    std::shared_ptr<Layer> layerAt(int order) const;
    bool contains(const Layer &layer) const;

    // Inserts a layer whose order k (1..count()+1) is already set, pushing the layers of
    // order k and behind one step back. New layers come with order 1 and so go in front.
    void AddLayer(const std::shared_ptr<Layer> &layer);
    // Removes the layer and closes the gap in the orders. The selection is cleared when it
    // is this layer.
    void RemoveLayer(const std::shared_ptr<Layer> &layer);
    // Re-establishes back-to-front order from the layers' own orders.
    void SortLayers();
    // Clears Selected on every layer, sets it on this one and makes it selLayer.
    void SelectLayer(const std::shared_ptr<Layer> &layer);

    // selLayer: the selected layer, or null.
    const std::shared_ptr<Layer> &selLayer() const { return m_selected; }
    // Clears Selected on the selected layer and forgets it.
    void clearSelection();

    // The four layer-order commands, acting on selLayer. Each does nothing when
    // reorderState() has it disabled.
    void BringToFront();
    void StepFront();
    void StepBack();
    void BringToBack();

    struct ReorderState {
        bool bringToFront = false;
        bool stepFront = false;
        bool stepBack = false;
        bool bringToBack = false;
    };
    // Which order commands the menu offers: front ones when selLayer is not the front
    // layer, back ones when it is not the back layer; none without a selection.
    ReorderState reorderState() const;

    // A mouse press on the document at (x, y), image pixels: the selection is cleared, then
    // the layers are offered the press front to back (MouseDown) until one reports itself
    // selected; that layer becomes selLayer and is returned (the window then forwards
    // moves to it until the release). Null when no layer took the press: it goes to the
    // current drawing tool.
    std::shared_ptr<Layer> pressAt(int button, float x, float y);

private:
    void insertAt(const std::shared_ptr<Layer> &layer);
    void removeFromList(const std::shared_ptr<Layer> &layer);
    void moveSelectedTo(int order);

    LayerList m_layers;
    std::shared_ptr<Layer> m_selected;
};
