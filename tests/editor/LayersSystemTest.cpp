#include "editor/LayersSystem.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <random>

namespace {

// The smallest real layer: an untransformed rectangle that counts the presses it gets.
class BoxLayer : public Layer {
public:
    BoxLayer(float x, float y, float width, float height)
    {
        setPosition(x, y);
        setDimensions(width, height);
        setOrder(1);
    }
    LayerKind kind() const override { return LayerKind::Raster; }
    std::shared_ptr<Layer> Clone() const override { return nullptr; }
    void Draw(QPainter &) const override {}
    void Render(QPainter &) const override {}
    void MouseDown(int, float x, float y) override
    {
        ++presses;
        Selected = GetLocation(x, y) != 0;
    }
    void MouseMove(int, float, float) override {}
    void MouseUp(int, float, float) override {}
    bool TestCollision(float x, float y) const override
    {
        return x >= m_x && x < m_x + m_width && y >= m_y && y < m_y + m_height;
    }
    int GetLocation(float x, float y) const override { return TestCollision(x, y) ? 1 : 0; }

    int presses = 0;
};

std::shared_ptr<BoxLayer> box(float x = 0, float y = 0)
{
    return std::make_shared<BoxLayer>(x, y, 10, 10);
}

// The stack's layers, back to front, as the orders they report.
std::vector<int> ordersOf(const LayersSystem &stack)
{
    std::vector<int> orders;
    for (const auto &layer : stack.layers())
        orders.push_back(layer->getOrder());
    return orders;
}

std::vector<int> backToFront(int n)
{
    std::vector<int> orders;
    for (int order = n; order >= 1; --order)
        orders.push_back(order);
    return orders;
}

// Three layers added in turn, each with order 1: a is the back layer, c the front.
struct ThreeLayers {
    LayersSystem stack;
    std::shared_ptr<BoxLayer> a = box(), b = box(), c = box();
    ThreeLayers()
    {
        for (const auto &layer : {a, b, c})
            stack.AddLayer(layer);
    }
};

} // namespace

TEST(LayersSystem, AddingToAnEmptyStackAndInFront)
{
    LayersSystem stack;
    const auto first = box();
    stack.AddLayer(first);
    EXPECT_EQ(ordersOf(stack), std::vector<int>{1});

    ThreeLayers three;
    EXPECT_EQ(three.stack.layers(), (LayersSystem::LayerList{three.a, three.b, three.c}));
    EXPECT_EQ(ordersOf(three.stack), backToFront(3));
    EXPECT_EQ(three.stack.layerAt(1), three.c);
    EXPECT_EQ(three.stack.layerAt(3), three.a);
    EXPECT_EQ(three.stack.layerAt(4), nullptr);

    // A layer given a middle order goes in there, pushing that one back.
    const auto middle = box();
    middle->setOrder(2);
    three.stack.AddLayer(middle);
    EXPECT_EQ(three.stack.layers(), (LayersSystem::LayerList{three.a, three.b, middle, three.c}));
    EXPECT_EQ(ordersOf(three.stack), backToFront(4));
}

TEST(LayersSystem, RemovingClosesTheGap)
{
    ThreeLayers three;
    three.stack.SelectLayer(three.b);
    three.stack.RemoveLayer(three.b);
    EXPECT_EQ(three.stack.layers(), (LayersSystem::LayerList{three.a, three.c}));
    EXPECT_EQ(ordersOf(three.stack), backToFront(2));
    EXPECT_EQ(three.stack.selLayer(), nullptr);
}

TEST(LayersSystem, ReorderingCommands)
{
    enum Command { Front, StepFront, StepBack, Back };
    const struct {
        int layers;
        int selectedOrder;
        Command command;
        int newOrder;
    } cases[] = {
        {4, 3, StepFront, 2}, {3, 1, Back, 3}, {3, 3, Front, 1}, {3, 2, StepBack, 3},
        {3, 2, StepFront, 1}, {5, 4, Back, 5}, {5, 2, Front, 1},
    };
    for (const auto &c : cases) {
        LayersSystem stack;
        for (int i = 0; i < c.layers; ++i)
            stack.AddLayer(box());
        const LayersSystem::LayerList before = stack.layers();
        const auto selected = stack.layerAt(c.selectedOrder);
        stack.SelectLayer(selected);
        switch (c.command) {
        case Front: stack.BringToFront(); break;
        case StepFront: stack.StepFront(); break;
        case StepBack: stack.StepBack(); break;
        case Back: stack.BringToBack(); break;
        }
        EXPECT_EQ(selected->getOrder(), c.newOrder) << c.layers << " " << c.selectedOrder << " " << c.command;
        EXPECT_EQ(ordersOf(stack), backToFront(c.layers));
        EXPECT_EQ(stack.layerAt(c.newOrder), selected);
        EXPECT_EQ(stack.selLayer(), selected);
        // The others keep their relative order.
        LayersSystem::LayerList othersBefore, othersAfter;
        for (const auto &layer : before)
            if (layer != selected)
                othersBefore.push_back(layer);
        for (const auto &layer : stack.layers())
            if (layer != selected)
                othersAfter.push_back(layer);
        EXPECT_EQ(othersBefore, othersAfter);
    }

    // Step front on the order-3 layer of four moves the former order 2 to 3.
    LayersSystem stack;
    for (int i = 0; i < 4; ++i)
        stack.AddLayer(box());
    const auto formerTwo = stack.layerAt(2);
    stack.SelectLayer(stack.layerAt(3));
    stack.StepFront();
    EXPECT_EQ(formerTwo->getOrder(), 3);
}

TEST(LayersSystem, DisabledCommandsChangeNothing)
{
    LayersSystem single;
    const auto only = box();
    single.AddLayer(only);
    single.SelectLayer(only);
    const LayersSystem::ReorderState state = single.reorderState();
    EXPECT_FALSE(state.bringToFront || state.stepFront || state.stepBack || state.bringToBack);
    single.BringToBack();
    single.StepBack();
    single.StepFront();
    single.BringToFront();
    EXPECT_EQ(only->getOrder(), 1);
    EXPECT_EQ(single.count(), 1);

    ThreeLayers three;
    const LayersSystem::LayerList before = three.stack.layers();
    three.stack.SelectLayer(three.c);
    EXPECT_FALSE(three.stack.reorderState().stepFront);
    EXPECT_TRUE(three.stack.reorderState().stepBack);
    three.stack.StepFront();
    three.stack.BringToFront();
    three.stack.SelectLayer(three.a);
    EXPECT_FALSE(three.stack.reorderState().bringToBack);
    EXPECT_TRUE(three.stack.reorderState().bringToFront);
    three.stack.StepBack();
    three.stack.BringToBack();
    three.stack.clearSelection();
    EXPECT_FALSE(three.stack.reorderState().bringToFront);
    three.stack.BringToFront();
    EXPECT_EQ(three.stack.layers(), before);
    EXPECT_EQ(ordersOf(three.stack), backToFront(3));
}

TEST(LayersSystem, MisuseLeavesTheStackAlone)
{
#ifndef QT_NO_DEBUG
    GTEST_SKIP() << "misuse asserts in debug builds";
#else
    ThreeLayers three;
    const LayersSystem::LayerList before = three.stack.layers();
    const auto stranger = box();
    for (const int order : {0, -1, 5, 100}) {
        stranger->setOrder(order);
        three.stack.AddLayer(stranger);
    }
    three.stack.AddLayer(three.b);
    three.stack.AddLayer(nullptr);
    three.stack.RemoveLayer(stranger);
    three.stack.RemoveLayer(nullptr);
    three.stack.SelectLayer(stranger);
    EXPECT_FALSE(stranger->Selected);
    EXPECT_EQ(three.stack.selLayer(), nullptr);
    three.b->setOrder(7); // broken by hand: SortLayers must not lose or duplicate layers
    three.stack.SortLayers();
    three.b->setOrder(2);
    EXPECT_EQ(three.stack.layers(), before);
    EXPECT_EQ(ordersOf(three.stack), backToFront(3));
#endif
}

TEST(LayersSystem, PressSelectsTheFrontLayerOnly)
{
    LayersSystem stack;
    const auto back = box(0, 0);
    const auto front = box(5, 5);
    stack.AddLayer(back);
    stack.AddLayer(front);
    stack.SelectLayer(back);

    EXPECT_EQ(stack.pressAt(LeftButton, 7, 7), front); // both cover (7, 7)
    EXPECT_EQ(stack.selLayer(), front);
    EXPECT_TRUE(front->Selected);
    EXPECT_FALSE(back->Selected);
    EXPECT_EQ(back->presses, 0);

    EXPECT_EQ(stack.pressAt(LeftButton, 2, 2), back); // only the back one
    EXPECT_EQ(back->presses, 1);
    EXPECT_FALSE(front->Selected);

    EXPECT_EQ(stack.pressAt(LeftButton, 50, 50), nullptr); // nothing: the tool gets it
    EXPECT_EQ(stack.selLayer(), nullptr);
    EXPECT_FALSE(back->Selected || front->Selected);
}

TEST(LayersSystem, RandomRunKeepsOrdersOneToN)
{
    std::mt19937 random(1234);
    LayersSystem stack;
    for (int step = 0; step < 3000; ++step) {
        const int n = stack.count();
        switch (random() % 8) {
        case 0:
        case 1: {
            const auto layer = box();
            layer->setOrder(int(random() % unsigned(n + 1)) + 1);
            stack.AddLayer(layer);
            ASSERT_EQ(stack.count(), n + 1);
            break;
        }
        case 2:
            if (n > 0) {
                stack.RemoveLayer(stack.layerAt(int(random() % unsigned(n)) + 1));
                ASSERT_EQ(stack.count(), n - 1);
            }
            break;
        case 3:
            if (n > 0)
                stack.SelectLayer(stack.layerAt(int(random() % unsigned(n)) + 1));
            break;
        case 4: stack.BringToFront(); break;
        case 5: stack.StepFront(); break;
        case 6: stack.StepBack(); break;
        case 7: stack.BringToBack(); break;
        }
        ASSERT_EQ(ordersOf(stack), backToFront(stack.count())) << "step " << step;
        int selectedCount = 0;
        for (const auto &layer : stack.layers())
            selectedCount += layer->Selected ? 1 : 0;
        ASSERT_EQ(selectedCount, stack.selLayer() ? 1 : 0);
    }
}

TEST(LayerLocation, PointerShapes)
{
    const struct {
        int code;
        Qt::CursorShape shape;
    } cases[] = {
        {0, Qt::ArrowCursor},      {1, Qt::SizeAllCursor},   {2, Qt::SizeFDiagCursor}, {6, Qt::SizeFDiagCursor},
        {4, Qt::SizeBDiagCursor},  {8, Qt::SizeBDiagCursor}, {3, Qt::SizeVerCursor},   {7, Qt::SizeVerCursor},
        {5, Qt::SizeHorCursor},    {9, Qt::SizeHorCursor},   {10, Qt::ArrowCursor},    {-1, Qt::ArrowCursor},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pointerShapeForLocation(c.code), c.shape) << c.code;
}
