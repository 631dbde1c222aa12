/*
 * Plays the town through its fixture: a test opens the town on one of five menus, taps icons and
 * buttons or presses the back key, lets a stretch of time pass, then reads back what stands on the
 * frame. Waiting matters as much as tapping, because pages slide and popups open and close over
 * several frames, and a tap sent too early is dropped. Small lookups find the title, icons and
 * pages by tag and answer with a harmless default when a node is missing. The remaining tests look
 * at cost and lifetime: fonts and label pictures made ahead of need, cards that outlive the town,
 * timers stopped before a reset, and frames not drawn at rest.
 */
#include "town/TownFixture.h"

#include "app/LoadingScene.h"
#include "quests/TalkLayer.h"
#include "app/PopupLayer.h"
#include "app/SettingLayer.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FontCache.h"
#include "engine/Label.h"
#include "engine/ResourceStats.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "town/DeckSettingPage.h"
#include "town/GearLayer.h"
#include "town/PubPage.h"
#include "town/SkillLayer.h"

#include <functional>
#include <map>

namespace {

class TownFrame : public TownFixture {
protected:
    // Gives an empty string when the town, the sprite or its texture is missing, so a comparison
    // with a real path fails with a message instead of crashing the run.
    std::string textureOf(int tag) {
        MainFrame* town = frame();
        auto* sprite = town ? town->getChildByTag<eng::Sprite>(tag) : nullptr;
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
    }
    std::string title() {
        MainFrame* town = frame();
        auto* label = town ? town->getChildByTag<eng::Label>(MainFrame::TAG_TITLE) : nullptr;
        return label ? label->getString() : "";
    }
    // The fallback lies far outside the row, whose furthest page stands at -4320 or 4320, so a
    // missing page can't pass for one that is merely out of view.
    float pageX(int tag) {
        MainFrame* town = frame();
        eng::Node* page = town ? town->getPage(tag) : nullptr;
        return page ? page->getPositionX() : -99999.0f;
    }
    // The position is read at the moment of the tap, since the icons move sideways with every
    // switch. A failed ASSERT here leaves only this helper; the calling test goes on to its own
    // checks.
    void tapIcon(int menuTag) {
        MainFrame* town = frame();
        ASSERT_NE(town, nullptr);
        eng::Node* icon = town->getChildByTag(menuTag);
        ASSERT_NE(icon, nullptr);
        tap(icon->getPositionX(), icon->getPositionY());
    }
};

// The order is that of the columns in the table test below, which pairs the two by index:
// reordering one means reordering the other.
const int kMenus[] = {MainFrame::TAG_MENU_SHOP, MainFrame::TAG_MENU_SETTING, MainFrame::TAG_MENU_PUB,
                      MainFrame::TAG_MENU_QUEST, MainFrame::TAG_MENU_MAP};

}  // namespace

// The frame that builds the town lays out every label in a font the loading
// scene readied beforehand, a few a frame: the town, built and drawn, opens
// no font of its own (each new font's first glyph costs a millisecond or two,
// and the town is built in one frame). The loading scene has readied them
// all while it still shows.
TEST_F(TownFrame, TheTownLaysOutItsLabelsInFontsTheLoadingSceneReadied) {
    // Whatever earlier tests left in these caches would make fonts look ready that the loading
    // scene never touched.
    eng::Label::clearRenderCache();
    eng::FontCache::clear();
    runScene(LoadingScene::createScene(LOADING_MAINFRAME));
    // The division rounds down and the 2 makes up for it: ten fonts give 10 / 3 + 2 = 5 frames,
    // where three fonts a frame would need four.
    stepFrames(static_cast<int>(MainFrame::getFontsUsed().size() / 3 + 2));
    // A town built by now could have opened the fonts itself, and the check below would prove
    // nothing about the loading scene.
    ASSERT_EQ(frame(), nullptr) << "the loading scene has built the town already";
    // A false from prepare is taken to mean that the font was open already.
    for (const MainFrame::FontUse& font : MainFrame::getFontsUsed())
        EXPECT_FALSE(eng::FontCache::prepare(font.name, font.size, font.outline))
            << font.name << " " << font.size << " was not ready";

    // Emptied a second time so that the town's labels have to be laid out anew, while the fonts
    // stay open. The count that follows is the baseline for all five menus.
    eng::Label::clearRenderCache();
    const size_t ready = eng::FontCache::getOpenCount();
    for (int menu : kMenus) {
        MainFrame* town = openTown(menu);
        ASSERT_NE(town, nullptr);
        // Drawing is part of the claim: a font opened only when a label is first drawn would
        // otherwise escape the count.
        eng::Director::getInstance()->ensureRendered();
    }
    EXPECT_EQ(eng::FontCache::getOpenCount(), ready);
}

// In a window smaller than the frame every picture is drawn from a copy at
// the window's scale. The labels of the five pages get theirs a few a frame
// once the town shows, not all in the frame that builds it; within the
// second of the cross-fade every one has its copy.
TEST_F(TownFrame, ThePagesLabelsGetTheirWindowCopiesAFewAFrameOnceTheTownShows) {
    eng::TextureCache* cache = eng::Director::getInstance()->getTextureCache();
    // The scale is set on the director's shared texture cache, so the old value is kept here and
    // put back at the end of the test.
    const float scale = cache->getPictureScale();
    cache->setPictureScale(0.5f);
    eng::Label::clearRenderCache();
    // The scene is created but not run yet, so the labels can be gathered and the render cache
    // found empty before a single frame has passed.
    eng::RefPtr<eng::Scene> scene = MainFrame::createScene(MainFrame::TAG_MENU_PUB);
    ASSERT_TRUE(scene);
    MainFrame* town = scene->getChildByTag<MainFrame>(MainFrame::TAG);
    ASSERT_NE(town, nullptr);
    std::vector<std::pair<eng::Label*, std::string>> labels;
    // A std::function held by reference lets the lambda call itself for the children. Labels
    // without text are left out, and each text is stored beside its label to tell later whether it
    // has changed.
    std::function<void(eng::Node*)> gather = [&](eng::Node* node) {
        if (auto* label = dynamic_cast<eng::Label*>(node))
            if (!label->getString().empty()) labels.emplace_back(label, label->getString());
        for (const eng::RefPtr<eng::Node>& child : node->getChildren()) gather(child.get());
    };
    for (int page : {MainFrame::TAG_SHOP_PAGE, MainFrame::TAG_SETTING_PAGE, MainFrame::TAG_PUB_PAGE,
                     MainFrame::TAG_QUEST_PAGE, MainFrame::TAG_MAP_PAGE})
        gather(town->getPage(page));
    // Without a fair number of labels the loop further down would pass by having nothing to look
    // at.
    ASSERT_GT(labels.size(), 40u);
    EXPECT_EQ(eng::Label::getRenderCacheBytes(), 0u) << "the build made label pictures";

    runScene(scene);
    stepFrames(60);
    size_t without = 0;
    for (auto& [label, text] : labels) {
        if (label->getString() != text || !label->getParent()) continue;  // changed or gone meanwhile
        // A label that has no picture at all is passed over; what fails is a picture that exists
        // without its half-scale copy.
        eng::Texture* picture = label->getRenderedTexture();
        if (picture && !picture->hasScaledSurface(0.5f)) {
            ++without;
            ADD_FAILURE() << "no copy: " << text;
        }
    }
    EXPECT_EQ(without, 0u);
    cache->setPictureScale(scale);
}

TEST_F(TownFrame, StartsOnThePubWithPagesInARowAndTheTownMusic) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(account()->getGameState(), STATE_MAINFRAME);
    EXPECT_EQ(town->getCurrentPage(), MainFrame::TAG_PUB_PAGE);
    EXPECT_EQ(title(), "PUB");
    // The pages stand one frame width of 1080 apart with the current one at 0. Their order is
    // shop, setting, pub, quest, map, so tag 24000 comes before 23000: the tags do not follow the
    // row.
    const std::map<int, float> expected = {
        {20000, -2160}, {21000, -1080}, {22000, 0}, {24000, 1080}, {23000, 2160}};
    for (auto& [tag, x] : expected) {
        EXPECT_FLOAT_EQ(pageX(tag), x) << tag;
    }
    // The first check reads the track the town names, the second the one the audio engine holds;
    // either could be wrong alone.
    EXPECT_EQ(town->getMusicPath(), "bgm/ready.mp3");
    EXPECT_EQ(eng::AudioEngine::getBackgroundMusicPath(), "bgm/ready.mp3");
    EXPECT_FLOAT_EQ(eng::AudioEngine::getBackgroundMusicVolume(), 0.35f);
    // Both rows are measured down from the top of a frame 1920 high with y pointing up, which puts
    // them at 1602 and 1043.
    EXPECT_EQ(town->getDeckPage()->getDeckRowY(), 1920 - 318);
    EXPECT_EQ(town->getDeckPage()->getInventoryRowY(), 1920 - 877);
    auto* gold = town->getChildByTag<eng::Label>(MainFrame::TAG_GOLD);
    auto* diamond = town->getChildByTag<eng::Label>(MainFrame::TAG_DIAMOND);
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(gold->getString(), "1000");
    EXPECT_EQ(diamond->getString(), "100");
    eng::Node* pub = town->getPage(MainFrame::TAG_PUB_PAGE);
    ASSERT_NE(pub, nullptr);
    EXPECT_NE(pub->getChildByTag(PubPage::TAG_FIGURE), nullptr);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(TownFrame, EachSwitchSetsTheIconsTitleAndPageOfTheTable) {
    struct Row {
        int menu;
        std::vector<int> x;  // shop, setting, pub, quest, map
        std::string title;
        int page;
    };
    // One town goes through the rows in turn, each tap starting from the state the row before
    // left. The pub comes last because the town opens on it, and a tap on the current icon
    // switches nothing.
    const std::vector<Row> table = {
        {MainFrame::TAG_MENU_SHOP, {183, 470, 642, 808, 972}, "SHOP", 20000},
        {MainFrame::TAG_MENU_QUEST, {123, 291, 458, 712, 972}, "QUEST", 24000},
        {MainFrame::TAG_MENU_SETTING, {123, 390, 657, 818, 972}, "DECK SETTING", 21000},
        {MainFrame::TAG_MENU_MAP, {123, 293, 470, 625, 897}, "MAP", 23000},
        {MainFrame::TAG_MENU_PUB, {123, 279, 556, 825, 972}, "PUB", 22000},
    };
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    for (const Row& row : table) {
        tapIcon(row.menu);
        // The slide has to be over before the positions are read and before the next tap, which
        // would be ignored while pages still move.
        step(0.35);
        EXPECT_EQ(town->getCurrentMenu(), row.menu);
        EXPECT_EQ(title(), row.title) << row.title;
        for (size_t i = 0; i < 5; ++i) {
            eng::Node* icon = town->getChildByTag(kMenus[i]);
            // The current icon stands 14 higher and wears its "on" picture. After the tap on the
            // shop, for example, that icon is at (183, 121) and the other four are at a height of
            // 107.
            bool on = kMenus[i] == row.menu;
            EXPECT_FLOAT_EQ(icon->getPositionX(), static_cast<float>(row.x[i])) << row.title << " icon " << i;
            EXPECT_FLOAT_EQ(icon->getPositionY(), on ? 121.0f : 107.0f) << row.title << " icon " << i;
            EXPECT_EQ(textureOf(kMenus[i]), MainFrame::menuImage(kMenus[i], on)) << row.title;
        }
        EXPECT_EQ(town->getCurrentPage(), row.page);
        EXPECT_FLOAT_EQ(pageX(row.page), 0.0f) << row.title;
    }
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(TownFrame, TheCurrentIconDoesNothingAndAnotherIsIgnoredWhilePagesSlide) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    // The town opened on the pub, so this tap must start no action on the page and leave the icon
    // raised.
    tapIcon(MainFrame::TAG_MENU_PUB);
    EXPECT_EQ(runningActions(town->getPage(MainFrame::TAG_PUB_PAGE)), 0);
    EXPECT_EQ(town->getCurrentPage(), MainFrame::TAG_PUB_PAGE);
    EXPECT_FLOAT_EQ(town->getChildByTag(MainFrame::TAG_MENU_PUB)->getPositionY(), 121.0f);

    tapIcon(MainFrame::TAG_MENU_MAP);
    step(0.1);  // still sliding
    tapIcon(MainFrame::TAG_MENU_SHOP);
    // Half a second has passed since the map was tapped, enough for a second slide to show if the
    // shop's tap had been queued rather than dropped.
    step(0.4);
    EXPECT_EQ(town->getCurrentMenu(), MainFrame::TAG_MENU_MAP);
    EXPECT_EQ(title(), "MAP");
    EXPECT_FLOAT_EQ(pageX(MainFrame::TAG_MAP_PAGE), 0.0f);
    // The shop is first in the row and the map fifth, so with the map in view the shop lies four
    // widths to the left, at -4320.
    EXPECT_FLOAT_EQ(pageX(MainFrame::TAG_SHOP_PAGE), -4 * 1080.0f);
    EXPECT_FLOAT_EQ(town->getChildByTag(MainFrame::TAG_MENU_SHOP)->getPositionY(), 107.0f);
}

TEST_F(TownFrame, OpeningOnAPageStandsItInViewAtOnce) {
    MainFrame* town = openTown(MainFrame::TAG_MENU_SETTING);
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->getCurrentPage(), MainFrame::TAG_SETTING_PAGE);
    EXPECT_EQ(title(), "DECK SETTING");
    EXPECT_FLOAT_EQ(pageX(MainFrame::TAG_SETTING_PAGE), 0.0f);
    // The setting page is second in the row and the map fifth: three widths to the right, at 3240.
    EXPECT_FLOAT_EQ(pageX(MainFrame::TAG_MAP_PAGE), 3 * 1080.0f);
    EXPECT_FLOAT_EQ(town->getChildByTag(MainFrame::TAG_MENU_SETTING)->getPositionY(), 121.0f);
    EXPECT_FLOAT_EQ(town->getChildByTag(MainFrame::TAG_MENU_PUB)->getPositionY(), 107.0f);
}

TEST_F(TownFrame, BackKeyAsksOnceAndABackWithTheQuestionOpenClosesIt) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    back();
    auto* question = town->getChildByTag<PopupLayer>(MainFrame::TAG_QUESTION);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getMessage(), "Do you want to exit?");
    EXPECT_EQ(question->getType(), POPUP_CONFIRM);
    EXPECT_EQ(question->getLocalZOrder(), 30);
    // The question gets time to finish opening before the second back, and the same time again to
    // close.
    step(0.35);
    back();
    step(0.35);
    stepFrames(1);
    EXPECT_EQ(town->getChildByTag(MainFrame::TAG_QUESTION), nullptr);
    int popups = 0;
    for (auto& child : town->getChildren()) popups += child->getTag() == MainFrame::TAG_QUESTION;
    EXPECT_EQ(popups, 0);
    // Closing the question with the back key counts as a no: the director must not be ending, as
    // it is after the OK button.
    EXPECT_FALSE(eng::Director::getInstance()->isEnding());
}

// During a story talk the back key is a tap on the talk's line: it completes
// the typing, then turns the line; no exit question opens behind the scene.
TEST_F(TownFrame, BackDuringATalkTurnsTheLineAndAsksNothing) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    Quest* guide = QuestManager::getInstance()->getSlot(0).getQuest();
    ASSERT_NE(guide, nullptr);
    // The reference keeps the talk alive after it is taken off the town near the end of the test.
    eng::RefPtr<TalkLayer> talk = TalkLayer::create(guide, TALK_OFFER);
    ASSERT_TRUE(talk);
    town->addChild(talk, 10, TalkLayer::TAG_ON_TOWN);
    // Long enough for the talk to appear, but its first line is still being typed, so the first
    // back has letters left to complete.
    step(0.6);
    back();  // the whole first line at once
    EXPECT_EQ(talk->getIndex(), 0);
    // A count of -1 means that no letter is held back. The index still at 0 shows that this back
    // only finished the typing.
    EXPECT_EQ(talk->getTextLabel()->getVisibleLetterCount(), -1);
    back();  // the next line
    EXPECT_EQ(talk->getIndex(), 1);
    step(0.35);
    EXPECT_EQ(town->getChildByTag(MainFrame::TAG_QUESTION), nullptr);
    // With the talk gone the key asks again.
    talk->removeFromParent();
    back();
    EXPECT_NE(town->getChildByTag(MainFrame::TAG_QUESTION), nullptr);
}

// Found by the random player: with the settings' help pages open (they share
// the question's tag), the back key stacked exit questions that no back could
// close. It closes the pages instead.
TEST_F(TownFrame, BackWithTheHelpPagesOpenClosesThemAndAsksNothing) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    tapNode(town->getSettingButton());
    step(0.35);
    auto* panel = town->getChildByTag<SettingLayer>(MainFrame::TAG_SETTINGS);
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getBattleGuideButton());
    step(0.35);
    // The help pages hang on the town itself under the question's tag, so finding a node by that
    // tag does not yet tell which of the two is open.
    ASSERT_NE(town->getChildByTag(MainFrame::TAG_QUESTION), nullptr);
    back();
    step(0.4);
    EXPECT_EQ(town->getChildByTag(MainFrame::TAG_QUESTION), nullptr);
    // Three backs in all: the first closed the pages, this one asks, and the third closes the
    // question again.
    back();
    step(0.35);
    auto* question = town->getChildByTag<PopupLayer>(MainFrame::TAG_QUESTION);
    ASSERT_NE(question, nullptr);
    back();
    step(0.4);
    EXPECT_EQ(town->getChildByTag(MainFrame::TAG_QUESTION), nullptr);
}

// The deck page shows the account's own cards; when the town goes (a run
// starts), they leave with their faces whole, for the run shows them next.
TEST_F(TownFrame, TheAccountsCardsLeaveTheTownWithTheirFaces) {
    MainFrame* town = openTown(MainFrame::TAG_MENU_SETTING);
    ASSERT_NE(town, nullptr);
    // Only cards with a parent are on display; the account holds others that the page does not
    // show, and these have nothing to prove here.
    std::vector<eng::RefPtr<Card>> shown;
    for (const auto& region : account()->getRegions())
        for (auto* list : {&region->getGearCards(), &region->getSkillCards(), &region->getToolCards(),
                           &region->getFoodCards()})
            for (const auto& card : *list)
                if (card->getParent()) shown.push_back(card);
    for (const auto& card : account()->getInventoryCards())
        if (card->getParent()) shown.push_back(card);
    ASSERT_FALSE(shown.empty());
    // The child counts are taken while the town still stands, as the measure for what each card
    // keeps afterwards.
    std::vector<size_t> faces;
    for (const auto& card : shown) faces.push_back(card->getChildrenCount());
    // An empty scene takes the town's place. The check that no frame is left makes sure the town
    // has really gone before the cards are examined.
    runScene(eng::Scene::create());
    stepFrames(2);
    ASSERT_EQ(frame(), nullptr);
    for (size_t i = 0; i < shown.size(); ++i) {
        // A card has to come away without a parent, so that the next scene can put it under one of
        // its own, and with as many children as it had on the page.
        EXPECT_EQ(shown[i]->getParent(), nullptr);
        EXPECT_EQ(shown[i]->getChildrenCount(), faces[i]) << "card " << shown[i]->getID();
    }
}

TEST_F(TownFrame, ConfirmingTheExitQuestionEndsTheGame) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    back();
    step(0.35);
    auto* question = town->getChildByTag<PopupLayer>(MainFrame::TAG_QUESTION);
    ASSERT_NE(question, nullptr);
    tapNode(question->getOkButton());
    // Checked straight after the tap, with no further step: the OK button ends the game without
    // waiting for the popup to close.
    EXPECT_TRUE(eng::Director::getInstance()->isEnding());
}

TEST_F(TownFrame, SettingsButtonOpensOnePanelAndTouchesWaitForIt) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    tapNode(town->getSettingButton());
    auto* panel = town->getChildByTag<SettingLayer>(MainFrame::TAG_SETTINGS);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 30);
    // The second tap comes without a step in between, while the first panel has only just been
    // added; it must not stack another.
    tapNode(town->getSettingButton());
    int panels = 0;
    for (auto& child : town->getChildren()) panels += child->getTag() == MainFrame::TAG_SETTINGS;
    EXPECT_EQ(panels, 1);
    step(0.35);
    tapIcon(MainFrame::TAG_MENU_SHOP);  // under the panel: the menu stays
    step(0.35);
    EXPECT_EQ(town->getCurrentMenu(), MainFrame::TAG_MENU_PUB);
}

TEST_F(TownFrame, CurrencyLabelsShowTheAccountsValues) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    // The account is changed first and the labels are then refreshed by hand: 1000 + 234 gives
    // 1234 and 100 + 5 gives 105.
    account()->addGold(234);
    account()->addDiamond(5);
    town->updateGold();
    town->updateDiamond();
    auto* gold = town->getChildByTag<eng::Label>(MainFrame::TAG_GOLD);
    auto* diamond = town->getChildByTag<eng::Label>(MainFrame::TAG_DIAMOND);
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(gold->getString(), "1234");
    EXPECT_EQ(diamond->getString(), "105");
}

TEST_F(TownFrame, TheGearEntranceOpensTheGearScreenAndItsBackButtonUncoversThePub) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    eng::Node* pub = town->getPage(MainFrame::TAG_PUB_PAGE);
    ASSERT_NE(pub, nullptr);
    eng::Node* entrance = pub->getChildByTag(PubPage::TAG_GEAR_ENTRANCE);
    ASSERT_NE(entrance, nullptr);
    tap(entrance->getPositionX(), entrance->getPositionY());
    step(0.4);
    GearLayer* gear = town->getPubPage()->getGearScreen();
    ASSERT_NE(gear, nullptr);
    EXPECT_TRUE(gear->isVisible());
    EXPECT_EQ(gear->getRegionClass(), account()->getRegions()[0].get());
    EXPECT_TRUE(town->getPubPage()->isBlurred());
    screenshot("town_gear_screen");
    tapNode(gear->getBackButton());
    step(0.7);
    // The gear screen is hidden, not removed, when it closes, so the pointer taken above can still
    // be asked. The skill screen in the next test is removed instead.
    EXPECT_FALSE(gear->isVisible());
    EXPECT_FALSE(town->getPubPage()->isBlurred());
    EXPECT_NE(pub->getChildByTag(PubPage::TAG_FIGURE), nullptr);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(TownFrame, TheSkillEntranceOpensTheSkillScreenAndItsBackButtonUncoversThePub) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    eng::Node* pub = town->getPage(MainFrame::TAG_PUB_PAGE);
    ASSERT_NE(pub, nullptr);
    eng::Node* entrance = pub->getChildByTag(PubPage::TAG_SKILL_ENTRANCE);
    ASSERT_NE(entrance, nullptr);
    tap(entrance->getPositionX(), entrance->getPositionY());
    step(0.4);
    // Found by tag among the pub's children, where it exists only while open. Once it has closed,
    // this pointer must not be used again.
    auto* skills = pub->getChildByTag<SkillLayer>(PubPage::TAG_SKILL_SCREEN);
    ASSERT_NE(skills, nullptr);
    EXPECT_EQ(skills->getRegionClass(), account()->getRegions()[0].get());
    EXPECT_EQ(skills->getLocalZOrder(), 3);
    EXPECT_TRUE(town->getPubPage()->isBlurred());
    screenshot("town_skill_screen");
    tap(entrance->getPositionX(), entrance->getPositionY());  // under the screen: no second one
    step(0.4);
    int screens = 0;
    for (auto& child : pub->getChildren()) screens += child->getTag() == PubPage::TAG_SKILL_SCREEN;
    EXPECT_EQ(screens, 1);
    tapNode(skills->getBackButton());
    step(0.4);
    stepFrames(1);
    EXPECT_EQ(pub->getChildByTag(PubPage::TAG_SKILL_SCREEN), nullptr);
    EXPECT_FALSE(town->getPubPage()->isBlurred());
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(TownFrame, ADataResetStopsThePagesTimersBeforeTheWorkerStarts) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    // References hold the town and both pages, so their timers can still be asked about whatever
    // the reset does to the scene.
    eng::RefPtr<MainFrame> held = eng::refOf(town);
    eng::RefPtr<eng::Node> shop = eng::refOf(town->getPage(MainFrame::TAG_SHOP_PAGE));
    eng::RefPtr<eng::Node> quests = eng::refOf(town->getPage(MainFrame::TAG_QUEST_PAGE));
    ASSERT_TRUE(shop->isScheduled("shopTimer"));
    ASSERT_TRUE(quests->isScheduled("questTimer"));
    tapNode(town->getSettingButton());
    step(0.35);
    auto* panel = town->getChildByTag<SettingLayer>(MainFrame::TAG_SETTINGS);
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getSceneActionButton());
    step(0.35);
    auto* confirm = town->getChildByTag<PopupLayer>(MainFrame::TAG_QUESTION);
    ASSERT_NE(confirm, nullptr);
    // The touch goes straight to the dispatcher and no frame is stepped afterwards, so the checks
    // see exactly what the button's handler did by itself.
    eng::Rect box = confirm->getOkButton()->getWorldBoundingBox();
    eng::EventDispatcher* input = eng::Director::getInstance()->getEventDispatcher();
    input->touchBegan(0, eng::Vec2(box.getMidX(), box.getMidY()));
    input->touchEnded(0, eng::Vec2(box.getMidX(), box.getMidY()));
    // Still before the frame in which the timers would run.
    EXPECT_FALSE(shop->isScheduled("shopTimer"));
    EXPECT_FALSE(quests->isScheduled("questTimer"));
    step(3.0);  // the reset runs to its end before the test tears down
}

// A page nobody touches does not change from frame to frame (the shop's and
// the quest board's clocks tick once a second), so the window draws and shows
// it only when it does: two seconds of rest are two frames at most.
TEST_F(TownFrame, APageAtRestIsNotDrawnAgain) {
    eng::Director* director = eng::Director::getInstance();
    for (int menu : {MainFrame::TAG_MENU_PUB, MainFrame::TAG_MENU_SHOP, MainFrame::TAG_MENU_SETTING,
                     MainFrame::TAG_MENU_QUEST, MainFrame::TAG_MENU_MAP}) {
        SCOPED_TRACE(menu);
        ASSERT_NE(openTown(menu), nullptr);
        // Three seconds let the opening movements run out, and the render after them uses up any
        // drawing still owed, so the count starts from a page at rest.
        step(3.0);
        director->render();
        int drawn = 0;
        for (int f = 0; f < 120; ++f) {
            stepFrames(1);
            // Rendering only when asked clears the request; otherwise one change would be counted
            // again in every frame that followed. Over 120 frames a clock that ticks once a second
            // accounts for two drawings.
            if (!director->needsDrawing()) continue;
            ++drawn;
            director->render();
        }
        EXPECT_LE(drawn, 2);
    }
}
