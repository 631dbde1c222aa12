/*
 * Builds small node trees and checks them in two ways: by asking nodes for their boxes, colours
 * and positions, and by reading pixels from the drawn frame. The fixture starts an empty scene,
 * and nodes must be added under it to be drawn. Pixels show the last frame stepped, so any change
 * to the tree needs another frame before it is read back. Expected points are picked inside one
 * shape and outside its rivals.
 */
#include "engine/EngineFixture.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/ResourceStats.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

using namespace eng;

namespace {

class SceneGraph : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene(Scene::create());
    }
    RefPtr<Sprite> square(const char* file, float x, float y) {
        auto s = Sprite::create(file);
        s->setPosition(x, y);
        return s;
    }
    Scene* scene = nullptr;
};

// Pixels are packed as alpha, red, green, blue from the highest byte down, so opaque red is
// 0xffff0000.
constexpr uint32_t kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff;

}  // namespace

// Child positions count from the parent's lower left corner, here (490, 910), not from its centre.
// The blue child at (100, 100) is therefore centred on (590, 1010) and covers x 540-640.
TEST_F(SceneGraph, ChildrenDrawByLocalZThenInsertionAndNegativeZBehindTheParent) {
    auto parent = square("red.png", 540, 960);  // covers x 490-590, y 910-1010
    scene->addChild(parent);
    parent->addChild(square("green.png", 0, 0), -1);  // x 440-540, y 860-960, behind the parent
    auto blue = square("blue.png", 100, 100);
    parent->addChild(blue, 2);                           // x 540-640, y 960-1060
    parent->addChild(square("green.png", 120, 100), 2);  // x 560-660: same z, added later, on top
    stepFrames(1);
    EXPECT_EQ(pixelAt(465, 885), kGreen);   // the z -1 child where the parent does not cover it
    EXPECT_EQ(pixelAt(515, 935), kRed);     // the parent over its z -1 child
    EXPECT_EQ(pixelAt(550, 980), kBlue);    // a z 2 child over the parent
    EXPECT_EQ(pixelAt(600, 1000), kGreen);  // the later of the two z 2 children
    // Blue and the later green overlap at (600, 1000). Raising blue from z 2 to 3 must reorder
    // children already in place, overriding the insertion order.
    blue->setLocalZOrder(3);
    stepFrames(1);
    EXPECT_EQ(pixelAt(600, 1000), kBlue);
}

TEST_F(SceneGraph, OpacityAndColourCascadeOnlyWhenAsked) {
    auto parent = Node::create();
    scene->addChild(parent);
    auto child = square("white.png", 300, 300);
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    stepFrames(1);
    EXPECT_EQ(pixelAt(300, 300), 0xffffffffu);
    // Cascading is switched on after the child was added and the values were set, so the child's
    // displayed values must be refreshed at this moment and not only when the opacity or colour
    // next changes.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));
    stepFrames(1);
    uint32_t p = pixelAt(300, 300);
    EXPECT_EQ((p >> 16) & 0xff, 128u);  // red at half strength over black
    EXPECT_EQ((p >> 8) & 0xff, 0u);
}

TEST_F(SceneGraph, BoundsAndPointConversionFollowAnchorScaleAndRotation) {
    auto parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2.0f);
    scene->addChild(parent);
    auto child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);
    EXPECT_EQ(child->getBoundingBox(), Rect(-10, 0, 40, 20));
    // The parent's scale and offset are applied to the box above: x is 100 + 2 * -10 = 80, y is
    // 200 + 2 * 0 = 200, and 40 x 20 doubles to 80 x 40.
    EXPECT_EQ(child->getWorldBoundingBox(), Rect(80, 200, 80, 40));
    // Points are measured from the child's lower left corner, so (20, 10) is its centre. That is
    // (10, 10) in the parent and (100 + 20, 200 + 20) in the world.
    EXPECT_TRUE(child->convertToWorldSpace(Vec2(20, 10)).fuzzyEquals(Vec2(120, 220), 1e-4f));
    EXPECT_TRUE(child->convertToNodeSpace(Vec2(120, 220)).fuzzyEquals(Vec2(20, 10), 1e-4f));
    child->setRotation(90);  // clockwise: the box stands up
    Rect turned = child->getBoundingBox();
    EXPECT_NEAR(turned.size.width, 20, 1e-4);
    EXPECT_NEAR(turned.size.height, 40, 1e-4);
    // Rotation is cleared first so that the next width comes from the turn about y alone: 40 * cos
    // 60 = 20.
    child->setRotation(0);
    child->setRotationY(60);  // edge-on turn halves the width
    EXPECT_NEAR(child->getBoundingBox().size.width, 20, 1e-4);
}

TEST_F(SceneGraph, RotatedAndSquashedSpritesDrawWhereTheirBoundsSay) {
    auto bar = Sprite::create("bar.png");  // 200 x 20, yellow
    bar->setPosition(540, 960);
    bar->setRotation(90);
    scene->addChild(bar);
    auto flip = Sprite::create("blue.png");
    flip->setPosition(200, 300);
    flip->setRotationY(80);  // nearly edge-on: about 17 px wide
    scene->addChild(flip);
    stepFrames(1);
    // Upright, the bar covers x 530-550 and y 860-1060. Lying flat it would have reached x 640,
    // which is why (620, 960) must now be black.
    EXPECT_EQ(pixelAt(540, 1050), 0xffffff00u);  // along the now vertical bar
    EXPECT_EQ(pixelAt(620, 960), 0xff000000u);   // where it used to reach
    EXPECT_EQ(pixelAt(200, 300), kBlue);
    // The 100 px square shrinks to 100 * cos 80, about 17, so it ends near x 209.
    EXPECT_EQ(pixelAt(215, 300), 0xff000000u);
}

TEST_F(SceneGraph, RemovingWithCleanupStopsActionsButDetachingKeepsThemForTheNewParent) {
    auto a = Node::create();
    auto b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    auto mover = Node::create();
    a->addChild(mover);
    mover->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    step(0.5);
    // Detaching returns an owning handle and leaves the half-finished move in place, so the
    // remaining 30 of its 60 units run under the new parent.
    RefPtr<Node> held = mover->detachFromParent();
    EXPECT_EQ(held->getParent(), nullptr);
    b->addChild(held);
    step(0.5);
    EXPECT_FLOAT_EQ(held->getPositionX(), 60.0f);

    held->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    held->schedule([](float) {}, 0.1f, "tick");
    held->removeFromParent();  // with clean-up
    EXPECT_EQ(runningActions(held.get()), 0);
    EXPECT_FALSE(held->isScheduled("tick"));
}

TEST_F(SceneGraph, MissingPictureGivesAnEmptyHandleAndIsCounted) {
    EXPECT_FALSE(Sprite::create("no/such/picture.png"));
    EXPECT_EQ(ResourceStats::getFailureCount(), 1);
    auto s = Sprite::create("red.png");
    ASSERT_TRUE(s);
    // A failed load returns false, leaves the sprite drawable with its old picture, and still adds
    // to the failure count.
    EXPECT_FALSE(s->setTexture("also/missing.png"));
    EXPECT_EQ(s->getTexture()->getPath(), "red.png");  // the old picture stays
    EXPECT_EQ(ResourceStats::getFailureCount(), 2);
}

TEST_F(SceneGraph, SourceRectangleAndFlip) {
    writePicture("halves.png", 100, 100, Color4B(255, 0, 0, 255));
    auto whole = Sprite::create("halves.png", Rect(0, 0, 50, 100));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->getContentSize(), Size(50, 100));
    whole->setFlippedX(true);
    whole->setPosition(100, 100);
    scene->addChild(whole);
    stepFrames(1);
    EXPECT_EQ(pixelAt(100, 100), kRed);
    // The sprite covers x 75-125. If the source rectangle were ignored, the full 100 px picture
    // would reach 150 and this point would be red.
    EXPECT_EQ(pixelAt(130, 100), 0xff000000u);
}

TEST_F(SceneGraph, ColourLayerFillsItsBox) {
    auto dim = LayerColor::create(Color4B(0, 0, 255, 255), 200, 100);
    dim->setPosition(10, 10);
    scene->addChild(dim);
    stepFrames(1);
    EXPECT_EQ(pixelAt(100, 50), kBlue);
    // The layer is 100 high and placed at y 10, so it reaches no higher than 110.
    EXPECT_EQ(pixelAt(100, 150), 0xff000000u);
}
