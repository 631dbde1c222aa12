#include "town/TownFixture.h"

#include "support/WindowInput.h"
#include "town/DeckSettingPage.h"

#include "battle/RegionClass.h"
#include "town/CharacterLayer.h"
#include "town/GearLayer.h"
#include "town/PubPage.h"

#include "engine/EventDispatcher.h"
#include "engine/FrameView.h"
#include "engine/Label.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "engine/WindowBackend.h"

#include <SDL.h>

#include <memory>

namespace {

using windowinput::pushClick;
using windowinput::pushWheel;

// The town in a window on SDL's dummy video driver; the wheel turns through
// the window's own event handling.
class MouseWheelTest : public TownFixture {
protected:
    void SetUp() override {
        TownFixture::SetUp();
        releaseBackend();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        window_ = std::make_unique<eng::WindowBackend>(eng::Size(1080, 1920), 0.0f, "Kestrelgate");
        ASSERT_TRUE(window_->isOpen());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        eng::Director::getInstance()->setRenderEveryFrame(false);
        eng::Director::getInstance()->getTextureCache()->setDeterministicDelivery(true);
        eng::Director::getInstance()->getView()->setDesignResolutionSize(1080, 1920,
                                                                         eng::ResolutionPolicy::SHOW_ALL);
    }
    void TearDown() override {
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        TownFixture::TearDown();
    }
    MainFrame* openTownInWindow(int menuTag) {
        runScene(MainFrame::createScene(menuTag));
        frames(2);
        return frame();
    }
    // Eleven weapons more in the bag (three grid pages), the deck page open in the window.
    MainFrame* openDeckPageWithThreeGridPages() {
        for (int i = 0; i < 11; ++i)
            exec("insert into TB_INVENTORY(ID, COUNT, LEVEL, ACCOUNT_ID, CARD_ID) values (" +
                 std::to_string(5000 + i) + ", 0, 1, 'guest', 1000)");
        Account::destroyInstance();
        db()->selectAccount(Account::getInstance());
        return openTownInWindow(MainFrame::TAG_MENU_SETTING);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            window_->handleEvents();
            window_->stepFrame();
        }
    }
    // Counts the presses that reach the game, without taking them.
    void countPresses() {
        listener_ = eng::TouchListener::create();
        listener_->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++presses_;
            return false;
        };
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener_, -1);
    }
    std::string pageLabel() {
        MainFrame* town = frame();
        eng::Node* page = town ? town->getPage(MainFrame::TAG_SETTING_PAGE) : nullptr;
        auto* label = page ? page->getChildByTag<eng::Label>(DeckSettingPage::TAG_PAGE_LABEL) : nullptr;
        return label ? label->getString() : "";
    }

    std::unique_ptr<eng::WindowBackend> window_;
    eng::RefPtr<eng::TouchListener> listener_;
    int presses_ = 0;
};

}  // namespace

// Over the adventurers' row a notch moves it by one, as a 60-px swipe does:
// down shows the next one, up the previous one, and the row wraps round.
TEST_F(MouseWheelTest, ANotchOverThePubRowMovesItByOneAdventurer) {
    account()->setSelectedCharacter(1);
    MainFrame* town = openTownInWindow(MainFrame::TAG_MENU_PUB);
    ASSERT_NE(town, nullptr);
    eng::Node* pubPage = town->getPage(MainFrame::TAG_PUB_PAGE);
    ASSERT_NE(pubPage, nullptr);
    eng::Node* entrance = pubPage->getChildByTag(PubPage::TAG_CHARACTER_ENTRANCE);
    ASSERT_NE(entrance, nullptr);
    pushClick(*window_, entrance->getPosition());
    frames(30);
    CharacterLayer* pub = town->getPubPage()->getCharacterPub();
    ASSERT_TRUE(pub && pub->isVisible());
    ASSERT_EQ(pub->getIndex(), 1);
    const size_t n = account()->getRegions().size();
    ASSERT_EQ(n, 3u);
    struct Notch {
        eng::Vec2 over;
        int notches;
        int index;  // after it
    } notches[] = {
        {{540, 1000}, -1, 2},  // on the middle figure
        {{540, 700}, -1, 0},   // wraps round to the first
        {{900, 1000}, 1, 2},   // near the edge, where a neighbour overlaps it
        {{540, 1000}, 1, 1},
    };
    for (const Notch& notch : notches) {
        pushWheel(*window_, notch.over, notch.notches);
        frames(40);
        EXPECT_EQ(pub->getIndex(), notch.index) << notch.over.x << "," << notch.over.y;
        for (size_t i = 0; i < n; ++i)
            EXPECT_FLOAT_EQ(account()->getRegions()[i]->getPositionX(),
                            CharacterLayer::rowX(static_cast<int>(i), notch.index, 1080));
    }
    // Two notches in one turn: two steps, one after the other.
    pushWheel(*window_, {540, 1000}, -2);
    frames(80);
    EXPECT_EQ(pub->getIndex(), 0);
}

// Over the inventory grid a notch turns one page, as the page buttons do;
// past the last page nothing happens.
TEST_F(MouseWheelTest, ANotchOverThePagedGridTurnsOnePage) {
    MainFrame* town = openDeckPageWithThreeGridPages();
    ASSERT_NE(town, nullptr);
    ASSERT_EQ(pageLabel(), "1 / 3");
    eng::Vec2 grid = DeckSettingPage::gridPosition(5, town->getDeckPage()->getInventoryRowY());
    struct Notch {
        int notches;
        const char* page;
    } notches[] = {{-1, "2 / 3"}, {-1, "3 / 3"}, {-1, "3 / 3"}, {1, "2 / 3"}, {1, "1 / 3"}, {1, "1 / 3"}};
    for (const Notch& notch : notches) {
        pushWheel(*window_, grid, notch.notches);
        frames(30);
        EXPECT_EQ(pageLabel(), notch.page) << notch.notches;
    }
}

// A notch over nothing that scrolls reaches nothing: no press, no change.
TEST_F(MouseWheelTest, ANotchOverNothingScrollableDoesNothing) {
    MainFrame* town = openDeckPageWithThreeGridPages();
    ASSERT_NE(town, nullptr);
    countPresses();
    // The deck row, the page's title and the bottom menu.
    for (eng::Vec2 over : {eng::Vec2(540, 1600), eng::Vec2(300, 1860), eng::Vec2(540, 90)}) {
        pushWheel(*window_, over, -1);
        frames(30);
        EXPECT_EQ(presses_, 0) << over.x << "," << over.y;
        EXPECT_EQ(pageLabel(), "1 / 3");
    }
    // The same notch over the grid does reach it.
    pushWheel(*window_, DeckSettingPage::gridPosition(0, town->getDeckPage()->getInventoryRowY()), -1);
    frames(30);
    EXPECT_EQ(presses_, 1);
    EXPECT_EQ(pageLabel(), "2 / 3");
    eng::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
}

// Over the gear screen's bag a notch turns its page as the arrows do.
TEST_F(MouseWheelTest, ANotchOverTheGearBagTurnsItsPage) {
    for (int i = 0; i < 9; ++i)
        exec("insert into TB_GEAR_INVENTORY(ID, GEAR_ID, EQUIP_CHARACTER, ACCOUNT_ID) values(" +
             std::to_string(5000 + i) + ", " + std::to_string(3 + i) + ", NULL, 'guest')");
    Account::destroyInstance();
    db()->selectAccount(Account::getInstance());
    eng::Scene* scene = runScene(eng::Scene::create());
    eng::RefPtr<GearLayer> layer = GearLayer::create();
    ASSERT_TRUE(layer);
    scene->addChild(layer, 3, GearLayer::TAG);
    layer->setRegionClass(account()->getRegions().at(0).get());
    frames(2);
    ASSERT_EQ(layer->getPageLabel()->getString(), "1 / 2");
    struct Notch {
        eng::Vec2 over;
        int notches;
        int page;
    } notches[] = {{GearLayer::bagPosition(2), -1, 2},
                   {GearLayer::bagPosition(5), -1, 2},
                   {GearLayer::bagPosition(0), 1, 1},
                   {eng::Vec2(540, 1500), -1, 1}};  // the last over the figure
    for (const Notch& notch : notches) {
        pushWheel(*window_, notch.over, notch.notches);
        frames(30);
        EXPECT_EQ(layer->getPage(), notch.page) << notch.over.x << "," << notch.over.y;
    }
}
