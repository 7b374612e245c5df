// The drawn mouse: leader lines need each button's anchor on that button at
// any widget size, and the light colour is always opaque.
#include "MouseDrawing.h"
#include "MouseOutline.h"
#include "MouseShape.h"
#include "OffscreenApplication.h"

#include <QImage>

#include <array>
#include <utility>

#include <gtest/gtest.h>

namespace qv::gui {
namespace {

class MouseDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { test::OffscreenApplication(); }
};

TEST_F(MouseDrawingTest, EveryAnchorLiesOnItsButton) {
    const MouseShape& shape = TheMouseShape();
    for (int tag = 0; tag < kMouseButtonCount; ++tag) {
        SCOPED_TRACE(tag);
        EXPECT_TRUE(shape.buttons[tag].contains(shape.anchors[tag]));
        EXPECT_TRUE(shape.body.contains(shape.anchors[tag]));
    }
}

// The build writes the cut parts as data; read back, they must be the very
// paths the cuts make, element for element and bit for bit.
TEST_F(MouseDrawingTest, StoredCutsAreThePathsTheCutsMake) {
    const MouseShapeCuts cuts = CutMouseShape();
    const MouseShape& shape = TheMouseShape();
    const std::array<std::pair<const QPainterPath*, const QPainterPath*>, 3> pairs{
        {{&shape.buttons[0], &cuts.leftButton},
         {&shape.buttons[1], &cuts.rightButton},
         {&shape.palm, &cuts.palm}}};
    for (const auto& [stored, cut] : pairs) {
        ASSERT_EQ(stored->elementCount(), cut->elementCount());
        EXPECT_EQ(stored->fillRule(), cut->fillRule());
        for (int i = 0; i < cut->elementCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(stored->elementAt(i).type, cut->elementAt(i).type);
            EXPECT_EQ(stored->elementAt(i).x, cut->elementAt(i).x);
            EXPECT_EQ(stored->elementAt(i).y, cut->elementAt(i).y);
        }
    }
}

TEST_F(MouseDrawingTest, AnchorsFollowTheWidgetSize) {
    MouseDrawing drawing;
    drawing.resize(300, 380);
    MouseDrawing wide;
    wide.resize(800, 760); // twice as tall; centred across the extra width
    for (int tag = 0; tag < kMouseButtonCount; ++tag) {
        SCOPED_TRACE(tag);
        const QPointF small = drawing.buttonAnchor(tag);
        EXPECT_EQ(small, TheMouseShape().anchors[tag]);
        const QPointF large = wide.buttonAnchor(tag);
        EXPECT_DOUBLE_EQ(large.x(), small.x() * 2 + 100);
        EXPECT_DOUBLE_EQ(large.y(), small.y() * 2);
    }
    EXPECT_EQ(drawing.buttonAnchor(9), QPointF(150, 190));
    EXPECT_EQ(drawing.buttonAnchor(-1), QPointF(150, 190));
}

TEST_F(MouseDrawingTest, ColoursAreOpaqueAndTheFillClears) {
    MouseDrawing drawing;
    drawing.setLightColour(QColor(0x12, 0x34, 0x56, 0x10));
    EXPECT_EQ(drawing.lightColour(), QColor(0x12, 0x34, 0x56));
    drawing.setFillColour(QColor(0xAB, 0xCD, 0xEF, 0));
    ASSERT_TRUE(drawing.fillColour().has_value());
    EXPECT_EQ(*drawing.fillColour(), QColor(0xAB, 0xCD, 0xEF));
    drawing.clearFill();
    EXPECT_FALSE(drawing.fillColour().has_value());
}

// The outline is stroked in the light colour: the front edge of the body,
// on the centre line, carries it.
TEST_F(MouseDrawingTest, OutlineIsLitInTheLightColour) {
    MouseDrawing drawing;
    drawing.resize(300, 380);
    drawing.setLightColour(QColor(0, 200, 255));
    const QImage image = drawing.grab().toImage();
    const QColor edge = image.pixelColor(150, 16);
    EXPECT_LT(edge.red(), 120);
    EXPECT_GT(edge.green(), 150);
    EXPECT_GT(edge.blue(), 200);
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0); // outside the glow stays clear
}

} // namespace
} // namespace qv::gui
