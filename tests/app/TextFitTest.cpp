// Text a player can read whole: every pop-up message the game can show, every
// line of the guide's bubbles and of the story talks, and every label of the
// town's pages, the settings, the help pages and a battle room stay inside
// the picture they are written on, are not cut short by their box and are
// not covered by a picture drawn over them (support/TextFit).

#include "app/AppFixture.h"

#include "app/OpenPlace.h"
#include "app/PopupLayer.h"
#include "app/SettingLayer.h"
#include "db/DatabaseManager.h"
#include "db/SaveRefusals.h"
#include "db/seed/SeedRows.h"
#include "quests/TalkLayer.h"
#include "quests/Quest.h"
#include "quests/QuestAcceptLayer.h"
#include "shop/Shop.h"
#include "shop/ShopLayer.h"
#include "town/TownTutorial.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "support/TextFit.h"
#include "tutorial/BattleGuide.h"
#include "tutorial/TalkGuide.h"

#include <filesystem>
#include <fstream>
// GCC 12 at -O1 (the sanitizer build) warns from inside <regex>'s own
// automaton that a moved std::function may be uninitialised: a known false
// positive of the library's headers, not of this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <set>
#include <sstream>

namespace {

// Every TextFit check measures against this one size, 1080 wide and 1920 high.
const eng::Size kScreen(1080, 1920);

// Gives each fault its own line, indented by two spaces, for the message of a failed EXPECT; no
// faults give an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "  " + line + "\n";
    return out;
}

// Every message the game's sources hand to a pop-up as a literal text: the
// text after the pop-up's kind, the texts of the screens' own notice
// functions, and the named message and question constants.
std::set<std::string> popupMessagesOfTheSources() {
    // A set, so a text handed to pop-ups in several places is shown and measured once.
    std::set<std::string> out;
    // The single capture group is the body of the string literal. It steps over escaped characters
    // in pairs, so an escaped quote inside a message does not end it, and \s* also passes line
    // breaks, so a literal on the line after the kind is found. The raw string needs its re
    // delimiter because the pattern itself holds a closing bracket followed by a quote.
    const std::regex call(
        R"re((?:POPUP_(?:NOTICE|CONFIRM|CONFIRM_ALT),|showDeckPopup\(|createMorePopup\(|const char\* const k\w*(?:Message|Question)\w* =)\s*"((?:[^"\\]|\\.)*)")re");
    namespace fs = std::filesystem;
    // A directory that is renamed or gone makes the iterator throw, so the list has to follow the
    // source tree; a new directory with pop-ups has to be added by hand.
    for (const char* dir : {"app", "battle", "town", "shop", "world", "quests", "tutorial", "ads"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(KG_SOURCE_DIR) / dir)) {
            // Headers are passed over: a message constant counts only where a .cpp file defines
            // it.
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // The text needs a name of its own: the regex iterator keeps positions inside this
            // string, which has to live until the loop is done.
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
                std::string message = (*it)[1].str();
                // In source text a line break is two characters, a backslash and an n. Each pair
                // becomes one real newline, so that a message such as a\nb is laid out on two
                // lines as in the game. Every turn removes one pair and makes no new one, so the
                // loop ends.
                for (size_t at = message.find("\\n"); at != std::string::npos; at = message.find("\\n"))
                    message.replace(at, 2, "\n");
                out.insert(message);
            }
        }
    return out;
}

// Adds two helpers to AppFixture: one brings the app to the town, the other measures whatever
// scene is running. The tests gather faults in a list and expect it to be empty at the end, so one
// run reports every bad text and not just the first.
class TextFitTest : public AppFixture {
protected:
    // The town of a player past the tutorials, on the pub page.
    void reachTown() {
        // The app is first started as usual; then both tutorial flags are set and the main frame
        // is loaded a second time, so that this town is built with the flags already true. The
        // ASSERT macros return without a value, which is why this function is void.
        eng::SettingsStore& store = eng::SettingsStore::getInstance();
        ASSERT_TRUE(launchApp());
        ASSERT_TRUE(runUntilDestination());
        store.setBoolForKey("GAME_TUTORIAL", true);
        store.setBoolForKey("MAIN_TUTORIAL", true);
        eng::Director::getInstance()->replaceScene(LoadingScene::createScene(LOADING_MAINFRAME));
        stepFrames(1);
        ASSERT_TRUE(runUntilDestination());
        ASSERT_NE(town(), nullptr);
        step(1.0);
    }
    // Looks at the whole running scene, so panels and pages lying over the town are measured
    // together with it. The prefix tells which page a fault came from.
    std::vector<std::string> faultsOnScreen(const std::string& where) {
        std::vector<std::string> out;
        for (const std::string& fault :
             TextFit::faults(eng::Director::getInstance()->getRunningScene(), kScreen))
            out.push_back(where + ": " + fault);
        return out;
    }
};

}  // namespace

TEST_F(TextFitTest, EveryPopUpMessageStaysOnItsPanel) {
    std::set<std::string> messages = popupMessagesOfTheSources();
    // Guards the search itself: if the pattern or the directories no longer matched the sources,
    // the loop below would have next to nothing to check and still pass.
    ASSERT_GE(messages.size(), 8u);
    // And those made from tables and reasons.
    messages.insert(SettingLayer::dataResetQuestion());
    // The questions are built at run time, so the search for literals cannot find them.
    for (const DiamondOffer& offer : Shop::getDiamondOffers()) messages.insert(offer.question);
    messages.insert(SaveRefusals::message("the disk is full"));
    auto scene = eng::Scene::create();
    runScene(scene);
    std::vector<std::string> faults;
    for (const std::string& message : messages) {
        // Every message is shown on the confirm form of the panel, whatever kind its source names.
        PopupLayer* popup = PopupLayer::showOn(scene.get(), nullptr, nullptr, POPUP_CONFIRM, message);
        ASSERT_NE(popup, nullptr);
        step(0.35);
        for (const std::string& fault : TextFit::faults(popup, kScreen)) faults.push_back(fault);
        // Each pop-up goes before the next one comes, so that no two lie over each other while one
        // is measured.
        scene->removeChild(popup);
    }
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST_F(TextFitTest, EveryLineOfTheGuidesBubblesFitsIt) {
    auto scene = eng::Scene::create();
    runScene(scene);
    std::vector<std::string> faults;
    int lines = 0;
    for (int phase :
         {TownTutorial::PHASE_TOUR, TownTutorial::PHASE_QUEST_REWARD, TownTutorial::PHASE_CARD_PACK})
        for (int step = 0; step < 12; ++step) {
            TownTutorial::TutorialScript script = TownTutorial::tutorialScript(phase, step);
            // Steps without talk are skipped, so the bound of 12 may be higher than the number of
            // steps a phase has.
            if (script.lines.empty()) continue;
            eng::RefPtr<TalkGuide> guide = TalkGuide::create(TUTORIAL_TOWN, script.lines);
            ASSERT_TRUE(guide);
            scene->addChild(guide, 100);
            for (size_t line = 0; line < script.lines.size(); ++line) {
                // The loop's own int named step hides the fixture's method, hence this->. Each
                // line takes two touches: the first completes the text, the second, at the end of
                // the loop, goes on to the next line.
                this->step(0.6);
                guide->onTouchBegan();  // the whole line at once
                this->step(0.2);
                ++lines;
                const std::string where =
                    "phase " + std::to_string(phase) + " step " + std::to_string(step) + ": ";
                for (const std::string& fault : TextFit::faults(guide.get(), kScreen))
                    faults.push_back(where + fault);
                // The text stands on the bubble beside it (not its parent).
                auto* text = guide->getChildByTag<eng::Label>(TalkGuide::TAG_TEXT);
                eng::Node* bubble = guide->getChildByTag(TalkGuide::TAG_BUBBLE);
                ASSERT_NE(text, nullptr);
                ASSERT_NE(bubble, nullptr);
                eng::Rect words = TextFit::textRect(text), on = bubble->getWorldBoundingBox();
                // The comparisons are strict: words that just touch the bubble's edge still count
                // as inside.
                if (words.getMinX() < on.getMinX() || words.getMaxX() > on.getMaxX() ||
                    words.getMinY() < on.getMinY() || words.getMaxY() > on.getMaxY())
                    faults.push_back(where + "\"" + text->getString().substr(0, 40) + "\" leaves its bubble");
                if (phase == TownTutorial::PHASE_TOUR && step == 1 && line == 0)
                    screenshot("text_fit_bubble");
                guide->onTouchBegan();  // the next line
            }
            // The RefPtr keeps the guide alive here, whatever the touch after its last line did to
            // it.
            scene->removeChild(guide.get());
        }
    // The battle tutorial's talk: every room, with and without its occupant,
    // in the lesson's every stage.
    std::set<std::string> battleLines;
    // This makes 8 x 2 x 2 x 4 = 128 combinations; those that bring no new line are skipped below.
    for (int room = 0; room < 8; ++room)
        for (bool occupant : {false, true})
            for (bool ring : {false, true})
                for (int actions = 0; actions < 4; ++actions) {
                    std::vector<eng::RefPtr<TutorialTalk>> talk =
                        BattleTutorial::talkLines(room, occupant, ring, actions);
                    bool fresh = false;
                    // The insert stands before the || on purpose. With fresh first, the || would
                    // stop at the first new line: of two new lines A and B only A would be
                    // recorded, and B would count as new again later.
                    for (const auto& line : talk) fresh = battleLines.insert(line->getTalk()).second || fresh;
                    // A talk with even one new line is played whole, because its lines can only be
                    // reached in order.
                    if (talk.empty() || !fresh) continue;
                    eng::RefPtr<TalkGuide> guide = TalkGuide::create(TUTORIAL_BATTLE, talk);
                    ASSERT_TRUE(guide);
                    scene->addChild(guide, 100);
                    for (size_t line = 0; line < talk.size(); ++line) {
                        this->step(0.6);
                        guide->onTouchBegan();
                        this->step(0.2);
                        ++lines;
                        for (const std::string& fault : TextFit::faults(guide.get(), kScreen))
                            faults.push_back("battle room " + std::to_string(room) + ": " + fault);
                        guide->onTouchBegan();
                    }
                    scene->removeChild(guide.get());
                }
    // These floors catch scripts that come back empty, which would otherwise leave no faults and
    // pass. The second counts the town's lines and the battle's together.
    EXPECT_GT(battleLines.size(), 10u);
    EXPECT_GT(lines, 40);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST_F(TextFitTest, EveryLineOfTheStoryTalksFitsItsBox) {
    // Pointers to the functions that each give one part of the talk table. A further part is
    // measured only once it is added here.
    const SeedTable& (*const chunks[])() = {
        seed::TB_TALK_0,  seed::TB_TALK_1,  seed::TB_TALK_2, seed::TB_TALK_3, seed::TB_TALK_4,
        seed::TB_TALK_5,  seed::TB_TALK_6,  seed::TB_TALK_7, seed::TB_TALK_8, seed::TB_TALK_9,
        seed::TB_TALK_10, seed::TB_TALK_11, seed::TB_TALK_12};
    // The label comes from TalkLayer's own factory, so it is measured with the layer's own
    // settings and not a copy of them. One label serves for all rows.
    eng::RefPtr<eng::Label> label = TalkLayer::createTextLabel();
    ASSERT_TRUE(label);
    std::vector<std::string> faults;
    int lines = 0;
    for (auto chunk : chunks) {
        const SeedTable& table = chunk();
        const auto& columns = table.getColumns();
        // Rows are read by position, so the place of the TALK column is looked up by name in each
        // part.
        const size_t talkAt =
            static_cast<size_t>(std::find(columns.begin(), columns.end(), "TALK") - columns.begin());
        for (const SeedTable::Row& row : table.getRows()) {
            label->setString(row[talkAt].getText());
            ++lines;
            if (label->isCutShort())
                faults.push_back("\"" + row[talkAt].getText().substr(0, 60) + "\" is cut short");
        }
    }
    EXPECT_GT(lines, 200);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST_F(TextFitTest, EveryTownPageTheSettingsAndTheHelpPages) {
    reachTown();
    std::vector<std::string> faults;
    const struct {
        int menu;
        const char* name;
    } pages[] = {{MainFrame::TAG_MENU_SHOP, "shop"},
                 {MainFrame::TAG_MENU_SETTING, "deck"},
                 {MainFrame::TAG_MENU_QUEST, "quest"},
                 {MainFrame::TAG_MENU_MAP, "map"},
                 {MainFrame::TAG_MENU_PUB, "pub"}};
    for (const auto& page : pages) {
        eng::Node* icon = town()->getChildByTag(page.menu);
        ASSERT_NE(icon, nullptr);
        tap(icon->getPositionX(), icon->getPositionY());
        step(1.5);
        for (const std::string& fault : faultsOnScreen(page.name)) faults.push_back(fault);
        screenshot(std::string("text_fit_") + page.name);
        if (page.menu == MainFrame::TAG_MENU_SHOP) {
            // The shop's other two tabs: its gear with their names, the diamond offers.
            auto* shop = dynamic_cast<ShopLayer*>(town()->getPage(MainFrame::TAG_SHOP_PAGE));
            // The cast gives null when the page is of another type, and the test stops here before
            // using it.
            ASSERT_NE(shop, nullptr);
            for (int tab : {ShopLayer::TAB_GEAR, ShopLayer::TAB_CASH}) {
                shop->changeTab(tab);
                step(0.6);
                for (const std::string& fault : faultsOnScreen("shop tab " + std::to_string(tab)))
                    faults.push_back(fault);
                screenshot("text_fit_shop_" + std::to_string(tab));
            }
            // Puts the shop back on its card tab before the next page is opened.
            shop->changeTab(ShopLayer::TAB_CARD);
        }
    }

    // The accept panel of every quest of the dictionary, over the quest page.
    auto quests = DatabaseManager::getInstance()->selectAs<Quest>("select * from TB_QUEST", QUEST_DEFINE);
    ASSERT_TRUE(quests);
    // Without this floor an empty quest table would pass with no panel checked.
    ASSERT_GT(quests->size(), 10u);
    for (const eng::RefPtr<Quest>& quest : *quests) {
        eng::RefPtr<QuestAcceptLayer> panel = QuestAcceptLayer::create(quest.get());
        ASSERT_TRUE(panel);
        town()->addChild(panel, 40);
        step(0.1);
        // Only the panel is measured here, not the town beneath it, so a fault of the page is not
        // reported again for every quest.
        for (const std::string& fault : TextFit::faults(panel.get(), kScreen))
            faults.push_back("quest " + std::to_string(quest->getRefID()) + ": " + fault);
        town()->removeChild(panel.get());
    }

    SettingLayer* settings = SettingLayer::showOn(town());
    ASSERT_NE(settings, nullptr);
    step(0.4);
    for (const std::string& fault : faultsOnScreen("settings")) faults.push_back(fault);
    for (bool cards : {false, true}) {
        tapNode(cards ? settings->getCardGuideButton() : settings->getBattleGuideButton());
        step(0.4);
        // The guide hangs on the town and not on the settings layer, and is looked up afresh in
        // each round.
        auto* guide = town()->getChildByTag<BattleGuide>(BattleGuide::TAG_FROM_SETTINGS);
        ASSERT_NE(guide, nullptr);
        // The last page is an index and not a count, hence <=: a last page of 3 means four pages,
        // 0 to 3.
        for (int page = 0; page <= guide->getLastPage(); ++page) {
            for (const std::string& fault :
                 faultsOnScreen(std::string(cards ? "card" : "battle") + " help " + std::to_string(page)))
                faults.push_back(fault);
            guide->nextPage();
            step(0.1);
        }
        // Leaves the guide again, so that the second round can tap the other button of the
        // settings.
        tapNode(guide->getBackButton());
        step(0.4);
    }
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST_F(TextFitTest, EveryLabelOfABattleRoom) {
    reachTown();
    OpenPlace place;
    std::string error;
    // On a place it cannot read, parse returns false and the reason in error is printed.
    ASSERT_TRUE(OpenPlace::parse("battle:12:0", place, error)) << error;
    eng::Director::getInstance()->replaceScene(place.createLoadingScene());
    stepFrames(1);
    ASSERT_TRUE(runUntilDestination());
    ASSERT_NE(battle(), nullptr);
    std::vector<std::string> faults;
    for (int moment = 0; moment < 3; ++moment) {  // the entrance, then the first room coming in
        // The room is measured 1.5, 3.0 and 4.5 seconds after the battle is reached, so labels
        // that come in later are seen too.
        step(1.5);
        for (const std::string& fault : faultsOnScreen("battle at " + std::to_string(moment)))
            faults.push_back(fault);
    }
    screenshot("text_fit_battle");
    EXPECT_TRUE(faults.empty()) << joined(faults);
}
