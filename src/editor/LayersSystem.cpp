/*
 * Keeps the layer stack as a vector ordered back to front, so the layer of order k sits at index
 * count() - k, and every edit renumbers the layers' orders along with the vector so they stay
 * 1..n. Public edits check their input, then leave the shifting to insertAt and removeFromList.
 * The four order commands reuse that pair through moveSelectedTo once reorderState allows them.
 * Selection is held both in m_selected and in each layer's Selected flag.
 */
#include "editor/LayersSystem.h"

#include "base/Logging.h"

#include <algorithm>

namespace {

// Programming errors in the use of the stack: loud in debug builds, logged otherwise;
// the caller then leaves the stack untouched.
bool refuse(const char *what)
{
    // Logs before asserting, so release builds still leave a trace; the result is always false.
    qCCritical(lcEditor, "layer stack: %s", what);
    Q_ASSERT_X(false, "LayersSystem", what);
    return false;
}

} // namespace

std::shared_ptr<Layer> LayersSystem::layerAt(int order) const
{
    if (order < 1 || order > count())
        return nullptr;
    // With 3 layers, order 1 (the front) is index 2, the last entry, and order 3 is index 0.
    return m_layers[std::size_t(count() - order)];
}

bool LayersSystem::contains(const Layer &layer) const
{
    return std::any_of(m_layers.begin(), m_layers.end(), [&](const auto &entry) { return entry.get() == &layer; });
}

void LayersSystem::AddLayer(const std::shared_ptr<Layer> &layer)
{
    if (!layer) {
        refuse("AddLayer without a layer");
        return;
    }
    if (contains(*layer)) {
        refuse("AddLayer of a layer already in the stack");
        return;
    }
    const int order = layer->getOrder();
    // n+1 is allowed so that a layer can be appended behind all the others.
    if (order < 1 || order > count() + 1) {
        refuse("AddLayer with an order outside 1..n+1");
        return;
    }
    insertAt(layer);
}

void LayersSystem::insertAt(const std::shared_ptr<Layer> &layer)
{
    const int order = layer->getOrder();
    // Renumbering before the insertion leaves the new layer's own order untouched.
    for (const auto &entry : m_layers) {
        if (entry->getOrder() >= order)
            entry->setOrder(entry->getOrder() + 1);
    }
    // Back to front: the new layer goes just in front of the layer now at order + 1.
    m_layers.insert(m_layers.begin() + (count() + 1 - order), layer);
}

void LayersSystem::RemoveLayer(const std::shared_ptr<Layer> &layer)
{
    if (!layer || !contains(*layer)) {
        refuse("RemoveLayer of a layer not in the stack");
        return;
    }
    removeFromList(layer);
    if (m_selected == layer)
        m_selected.reset();
}

void LayersSystem::removeFromList(const std::shared_ptr<Layer> &layer)
{
    const int order = layer->getOrder();
    m_layers.erase(std::find(m_layers.begin(), m_layers.end(), layer));
    for (const auto &entry : m_layers) {
        if (entry->getOrder() > order)
            entry->setOrder(entry->getOrder() - 1);
    }
}

void LayersSystem::SortLayers()
{
    // Only a valid permutation of 1..n is re-sorted; anything else would lose a layer.
    std::vector<bool> seen(m_layers.size() + 1, false);
    for (const auto &entry : m_layers) {
        const int order = entry->getOrder();
        // seen has one slot more than there are layers so that an order equal to count() can be
        // indexed; slot 0 stays unused.
        if (order < 1 || order > count() || seen[std::size_t(order)]) {
            refuse("SortLayers with orders that are not 1..n once each");
            return;
        }
        seen[std::size_t(order)] = true;
    }
    // Greater order first puts the back layer at index 0.
    std::stable_sort(m_layers.begin(), m_layers.end(),
                     [](const auto &a, const auto &b) { return a->getOrder() > b->getOrder(); });
}

void LayersSystem::SelectLayer(const std::shared_ptr<Layer> &layer)
{
    if (!layer || !contains(*layer)) {
        refuse("SelectLayer of a layer not in the stack");
        return;
    }
    for (const auto &entry : m_layers)
        entry->Selected = false;
    layer->Selected = true;
    m_selected = layer;
}

void LayersSystem::clearSelection()
{
    if (m_selected)
        m_selected->Selected = false;
    m_selected.reset();
}

LayersSystem::ReorderState LayersSystem::reorderState() const
{
    ReorderState state;
    if (!m_selected)
        return state;
    const int order = m_selected->getOrder();
    state.bringToFront = state.stepFront = order > 1;
    state.bringToBack = state.stepBack = order < count();
    return state;
}

void LayersSystem::moveSelectedTo(int order)
{
    removeFromList(m_selected);
    m_selected->setOrder(order);
    insertAt(m_selected);
}

void LayersSystem::BringToFront()
{
    if (reorderState().bringToFront)
        moveSelectedTo(1);
}

void LayersSystem::StepFront()
{
    if (reorderState().stepFront)
        moveSelectedTo(m_selected->getOrder() - 1);
}

void LayersSystem::StepBack()
{
    if (reorderState().stepBack)
        moveSelectedTo(m_selected->getOrder() + 1);
}

void LayersSystem::BringToBack()
{
    // count() is read before the selected layer is removed, so it is n. After the removal that
    // equals count()+1, which inserts at index 0, the back.
    if (reorderState().bringToBack)
        moveSelectedTo(count());
}

std::shared_ptr<Layer> LayersSystem::pressAt(int button, float x, float y)
{
    clearSelection();
    // Reverse iteration offers the press to the front layer first; layers behind the first one
    // that reports Selected are not offered it.
    for (auto entry = m_layers.rbegin(); entry != m_layers.rend(); ++entry) {
        (*entry)->MouseDown(button, x, y);
        if ((*entry)->Selected) {
            m_selected = *entry;
            return m_selected;
        }
    }
    return nullptr;
}
