/*
 * Runs the lessons given on the town screen as a small state machine of phase_ and step_.
 * initTutorialData picks the phase from the saved flags, then updateTalkGuide fetches the step's
 * script, puts its talk on the town and lets that talk ask for highlights through loadGuide. The
 * touch methods compare a touch with what the current step teaches, hand it to the town's own
 * pages and, when the step is done, usually move on through nextTutorialStep. A step without lines
 * ends the phase, and the saved flags then decide which lesson follows, so the order in which they
 * are written matters.
 */
#include "town/TownTutorial.h"

#include "town/MainFrame.h"

#include "app/GameManager.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/SettingsKeys.h"
#include "gear/CardPack.h"
#include "quests/Quest.h"
#include "quests/QuestAcceptLayer.h"
#include "quests/QuestLayer.h"
#include "quests/QuestManager.h"
#include "town/DeckSettingPage.h"
#include "town/PackTableLayer.h"
#include "town/PubPage.h"
#include "tutorial/TalkGuide.h"
#include "world/MapLayer.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"

namespace {

// The pub guide speaks most lines; the old barbarian a few.
eng::RefPtr<TutorialTalk> guide(const std::string& line, bool arrow = false) {
    return TutorialTalk::create("Pub Guide", line, true, true, 0, arrow);
}
eng::RefPtr<TutorialTalk> oldBarbarian(const std::string& line) {
    return TutorialTalk::create("Old Barbarian", line, false, false, 4, false);
}
// The flag chooses the window edge the picture is pinned to when loadGuide places it: true for the
// top, false in bottom() for the lower left corner.
PathGuide top(const std::string& file) {
    return PathGuide("tutorial/pub/" + file, true);
}
PathGuide bottom(const std::string& file) {
    return PathGuide("tutorial/pub/" + file, false);
}

// A bounding box is expressed in the parent's space, so the world point is converted with the
// parent and not with the node itself. Null, hidden and detached nodes count as missed, which lets
// callers pass the result of a tag lookup straight in. Only the node's own visibility is tested,
// not that of its ancestors.
bool hitsNode(const eng::Node* node, const eng::Vec2& worldPoint) {
    if (!node || !node->isVisible() || !node->getParent()) return false;
    return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(worldPoint));
}

// Seconds between the end of the card-pack lesson and the search for the next one; the key below
// names that scheduled call.
constexpr float kGiftLessonPause = 0.5f;
const char* const kGiftLessonKey = "giftLessonDone";

}  // namespace

// ---- The script ------------------------------------------------------------------------

TownTutorial::TutorialScript TownTutorial::tutorialScript(int phase, int step) {
    // Pictures are listed in the order of the lines made with arrow set, because loadGuide walks
    // them by index and knows nothing of the lines. Tour step 4, for example, has seven lines, six
    // of them with the arrow, and six pictures. An arrow line added without its picture would
    // shift the later pictures onto the wrong words.
    TutorialScript s;
    if (phase == PHASE_TOUR) {
        switch (step) {
            case 0:
                s.lines = {
                    guide("Oh, God! \nWhat happened to you??"),
                    oldBarbarian("This always happens when training newbies. "),
                    oldBarbarian("I need to take care of my wounds. Let this young barbarian look around "
                                 "the town."),
                    guide("Hi, there! Nice to meet you, please follow me!"),
                    guide("After exploring the dungeon,\n the cards will be dispensed.\n So you must "
                          "reorganize the deck in deck management.",
                          true)};
                s.guides = {bottom("bg_none_deck.png")};
                break;
            case 1:
                s.lines = {
                    guide("There are 4 kinds of cards.\nEach kind can be set in the deck up to 4. You gotta "
                          "have at least 12 cards in your deck to enter the dungeon.",
                          true),
                    guide("It's easy. \nYou just raise the card you want.", true)};
                s.guides = {top("bg_none_deck1.png"), top("bg_none_deck2.png")};
                break;
            case 2:
                s.lines = {
                    guide("If you don't want to set the deck, \njust push the automatic setting "
                          "button.\nThen, your deck will be set in regular order.",
                          true)};
                s.guides = {bottom("bg_none_deck3.png")};
                break;
            case 3:
                s.lines = {
                    guide("If you have a lack of cards, \ntry the card shop. Item card will be charged by "
                          "watching the short ads."),
                    guide("You can read what every badge and number on a card means under 'Card "
                          "Description' in the 'settings'."),
                    guide("Now, deck management is finished. Let's move to 'Quest' menu and see what we "
                          "can do there.",
                          true)};
                s.guides = {bottom("bg_none_quest.png")};
                break;
            case 4:
                s.lines = {
                    guide("You can accept various quests here."),
                    guide("With 'Story' quest, you can experience the various saga of the characters.", true),
                    guide("In 'Daily Dungeon', you can explore the dungeon daily differently changed.", true),
                    guide("In this tower of ordeal, you can have a powerful reward by defeating the "
                          "strong monsters.",
                          true),
                    guide("There are various sub-quests besides main quest.", true),
                    guide("There are the quest that has a short story and the monster killing mission "
                          "'Wanted'.",
                          true),
                    guide("Shall we do the easy 'Wanted'?", true)};
                s.guides = {top("bg_none_quest_main1.png"),   top("bg_none_quest_main2.png"),
                            top("bg_none_quest_main3.png"),   top("bg_none_quest_main4.png"),
                            bottom("bg_none_quest_sub1.png"), top("bg_none_quest3.png")};
                break;
            case 5:
                s.lines = {guide("Tap the quest, you can see 'Cancel', 'Add to map' and 'Go to map'.", true),
                           guide("'Add to map' helps you add a target dungeon to the map,"),
                           guide("'Go to map' makes you go to the dungeon."),
                           guide("Now step, you touch to 'Add to map', and move to the 'Map'.", true)};
                // Three pictures stand against two arrow lines here. The third, bg_none_map.png,
                // is shown by touchBegan once the accept panel has taken the player's touch.
                s.guides = {top("bg_none_quest4.png"), top("bg_none_quest5.png"), bottom("bg_none_map.png")};
                break;
            case 6:
                s.lines = {
                    guide("There are activated dungeons shown in the map."),
                    guide("'Tower of Ordeal' and 'Daily Dungeon' are always open. You accept a quest and the "
                          "destination is marked on the map.",
                          true)};
                s.guides = {bottom("bg_none_map1.png")};
                break;
            case 7:
                s.lines = {
                    guide("Touch the marked dungeon, you can see the stage."),
                    guide("There are 3 to 5 stages, and all stages must be cleared before the quest can be "
                          "completed",
                          true),
                    guide("Then, select the first stage to enter the dungeon!", true),
                    guide("Besides a quest reward, you can get a stage reward.Have fun with Dungeons!",
                          true)};
                s.guides = {top("bg_none_map2.png"), top("bg_none_map3.png"), top("bg_none_map4.png")};
                break;
            default:
                break;
        }
    } else if (phase == PHASE_QUEST_REWARD) {
        switch (step) {
            case 0:
                s.lines = {guide("Did you get rid of all the slimes? I've been waiting for you because I'm "
                                 "worried."),
                           guide("After the quest is completed, you are rewarded. Go to the quest menu and "
                                 "complete the quest.",
                                 true)};
                s.guides = {bottom("bg_none_quest.png")};
                break;
            case 1:
                s.lines = {guide("If you tap the COMPLETE quest, you can complete it.", true)};
                s.guides = {top("bg_none_quest6.png")};
                break;
            case 2:
                s.lines = {guide("Here! Now get your reward and complete the quest!", true)};
                s.guides = {top("bg_none_quest7.png")};
                break;
            default:
                break;
        }
    } else if (phase == PHASE_CARD_PACK) {
        switch (step) {
            case 0:
                s.lines = {
                    guide("Hooray! Safe back home! What a relief!!"),
                    guide("You can be rewarded after the stage is cleared! Usually can get a card pack."),
                    guide("Then, shall we check the reward?", true)};
                s.guides = {bottom("bg_none_pack.png")};
                break;
            case 1:
                s.lines = {guide("There is one card pack on the table. Just rip off the pack to get a card."),
                           guide("A card will be popped up by raising up the pack just like doing in Deck "
                                 "Management.",
                                 true)};
                s.guides = {bottom("bg_none_pack2.png")};
                break;
            default:
                break;
        }
    }
    // A step past the last one arrives here with both lists empty, for instance step 2 of
    // PHASE_CARD_PACK, and updateTalkGuide ends the lesson on that.
    return s;
}

// The order of the tests is the order of the lessons. With the tour done, the gift flag unset, one
// pack owned and the reward due, the result is PHASE_CARD_PACK; once the gift flag is set, the
// same save gives PHASE_QUEST_REWARD, even if packs remain. With no pack owned the gift lesson is
// passed over and the reward is tested at once.
int TownTutorial::choosePhase(bool mainTutorial, bool firstGift, int cardPacks, bool firstClear,
                              bool rewardDue) {
    if (!mainTutorial) return PHASE_TOUR;
    if (!firstGift && cardPacks > 0) return PHASE_CARD_PACK;
    // The flag alone is not enough: the reward lesson needs the guide quest
    // complete in the main slot, or it would wait for a panel that never opens.
    if (firstClear && rewardDue) return PHASE_QUEST_REWARD;
    return PHASE_NONE;
}

// ---- The state machine -------------------------------------------------------------------

bool TownTutorial::tutorialRewardDue() const {
    // The main slot may hold no quest, so the pointer is tested first. The guide quest must also
    // be in the complete state; having it merely accepted is not enough.
    Quest* main = QuestManager::getInstance()->getSlot(QuestManager::kMainSlot).getQuest();
    return main && main->getRefID() == TUTORIAL_QUEST && main->getState() == Quest::kComplete;
}

// Resets the position before choosing, so it can be called again after a lesson ends. It shows
// nothing itself: the caller must follow a result of 0 or more with updateTalkGuide, as
// endGiftLesson does.
int TownTutorial::initTutorialData() {
    guides_.clear();
    step_ = 0;
    guideIndex_ = 0;
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    // The flags default to false, so a save without these keys starts with the tour.
    phase_ = choosePhase(store.getBoolForKey(SettingsKeys::MAIN_TUTORIAL, false),
                         store.getBoolForKey(SettingsKeys::FIRST_GIFT, false),
                         static_cast<int>(account_->getCardPacks().size()),
                         store.getBoolForKey(SettingsKeys::FIRST_CLEAR, false), tutorialRewardDue());
    // PHASE_NONE is 3, so returning phase_ here would look like a lesson to a caller testing for 0
    // or more; -1 is returned instead.
    if (phase_ == PHASE_NONE) {
        step_ = -1;
        guideIndex_ = -1;
        return -1;
    }
    return phase_;
}

void TownTutorial::updateTalkGuide() {
    guides_.clear();
    guideIndex_ = 0;
    TutorialScript script = tutorialScript(phase_, step_);
    // The highlights are in place and the index is back at 0 before the talk exists, because the
    // talk's arrow requests read both through loadGuide.
    guides_ = script.guides;
    eng::RefPtr<TalkGuide> talk = TalkGuide::create(TUTORIAL_TOWN, script.lines);
    if (!talk) {
        // No lines for this step: the lesson is over for this hub.
        phase_ = PHASE_NONE;
        return;
    }
    // The callback holds a bare pointer to this object, so the tutorial must outlive the talk that
    // carries it.
    talk->setArrowRequest([this] { loadGuide(); });
    talk->setAnchorPoint(eng::Vec2(0, 0));
    talk->setPosition(0, 0);
    town_->addChild(talk, 100, MainFrame::TAG_TALK_GUIDE);
    bringLessonPage();
}

void TownTutorial::bringLessonPage() {
    // The card-pack lesson is given on the pub, whatever page the town opened on.
    if (phase_ == PHASE_CARD_PACK && town_->getCurrentMenu() != MainFrame::TAG_MENU_PUB)
        town_->jumpToMenu(MainFrame::TAG_MENU_PUB);
}

// The old highlight is sent away before the new talk is made. In the other order, a highlight
// requested by the new talk could be the one removed.
void TownTutorial::nextTutorialStep() {
    ++step_;
    removeGuide();
    updateTalkGuide();
}

void TownTutorial::loadGuide() {
    // Covers the index of -1 used when no lesson runs, as well as a request after the step's last
    // picture; both leave the shown highlight untouched.
    if (guideIndex_ < 0 || guideIndex_ >= static_cast<int>(guides_.size())) return;
    town_->removeChildByTag(MainFrame::TAG_HIGHLIGHT);
    const PathGuide& next = guides_[static_cast<size_t>(guideIndex_)];
    eng::RefPtr<eng::Sprite> picture = eng::Sprite::create(next.getPath());
    if (!picture) {
        eng::log("The highlight %s is missing", next.getPath().c_str());
        return;
    }
    // Top pictures hang from their upper left corner, lowered by the height revision. With a
    // window height of 1920 and a revision of 60, the upper edge lies at 1860. The others stand on
    // the window's lower edge without a revision.
    if (next.getAnchorTop()) {
        float height = eng::Director::getInstance()->getWinSize().height;
        float revision = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
        picture->setAnchorPoint(eng::Vec2(0, 1));
        picture->setPosition(0, height - revision);
    } else {
        picture->setAnchorPoint(eng::Vec2(0, 0));
        picture->setPosition(0, 0);
    }
    // Order 50 keeps the highlight beneath the talk, which is added at 100. The index moves on
    // only after the picture is on the town, so it names the next one to show.
    town_->addChild(picture, 50, MainFrame::TAG_HIGHLIGHT);
    ++guideIndex_;
}

void TownTutorial::removeGuide() {
    eng::Node* shown = town_->getChildByTag(MainFrame::TAG_HIGHLIGHT);
    if (!shown) return;
    // The tag goes at once: the next highlight may come before the fade ends.
    shown->setTag(-1);
    // RemoveSelf has to come after the fade in the sequence, or the picture would vanish at once.
    // With its tag gone, loadGuide's removal by tag cannot cut this fade short.
    shown->runAction(eng::Sequence::create(eng::FadeOut::create(0.2f), eng::RemoveSelf::create()));
}

// Returns null if the panel cannot be made. Otherwise the panel reports quest changes through the
// listener, which looks both pages up by tag at that moment, since either may be absent from the
// town.
eng::RefPtr<eng::Node> TownTutorial::createTutorialQuestPanel(Quest* quest) {
    eng::RefPtr<QuestAcceptLayer> panel = QuestAcceptLayer::create(quest, QuestAcceptLayer::guideTitles());
    if (!panel) return nullptr;
    panel->setChangeListener([this](Quest*) {
        if (auto* page = town_->getChildByTag<QuestLayer>(MainFrame::TAG_QUEST_PAGE))
            page->updateQuestLayer();
        // The map shows the dungeons of accepted quests: rebuild it.
        if (auto* map = dynamic_cast<MapLayer*>(town_->getChildByTag(MainFrame::TAG_MAP_PAGE)))
            map->changeFieldMap(map->getFieldMap());
        town_->updateGold();
    });
    return panel;
}

// ---- Touches -------------------------------------------------------------------------------

bool TownTutorial::hitsMenu(int menuTag, const eng::Vec2& point) const {
    return hitsNode(town_->getChildByTag(menuTag), point);
}

// The entry counts only while the story tab is selected on the quest page. It sits inside the
// story panel, so it is found in two lookups, and a missing panel or entry is simply a miss.
bool TownTutorial::hitsMainQuestEntry(const eng::Vec2& point) const {
    auto* page = town_->getChildByTag<QuestLayer>(MainFrame::TAG_QUEST_PAGE);
    if (!page || page->getSelectedTab() != TAB_STORY) return false;
    eng::Node* story = page->getChildByTag(QuestLayer::TAG_STORY_PANEL);
    eng::Node* entry = story ? story->getChildByTag(QuestLayer::TAG_ENTRY) : nullptr;
    return hitsNode(entry, point);
}

// True means the lesson keeps the touch for its moves and end. Several steps do their whole work
// here and still return false, because a menu or button press leaves nothing to drag.
bool TownTutorial::touchBegan(const eng::Vec2& point) {
    if (phase_ == PHASE_TOUR) {
        switch (step_) {
            case 0:
                if (!hitsMenu(MainFrame::TAG_MENU_SETTING, point)) return false;
                town_->touchMenu(point);
                nextTutorialStep();
                return false;
            case 1:
                // Picking a card does not finish the step. The step advances in touchEnded, when
                // the card has really joined the deck.
                return town_->getCurrentPage() == MainFrame::TAG_SETTING_PAGE && town_->getDeckPage() &&
                       town_->getDeckPage()->pickGridCard(point);
            case 2:
                if (DeckSettingPage* page = town_->getDeckPage())
                    if (town_->getCurrentPage() == MainFrame::TAG_SETTING_PAGE &&
                        hitsNode(page->getChildByTag(DeckSettingPage::TAG_AUTO), point)) {
                        page->autoSetting();
                        nextTutorialStep();
                    }
                return false;
            case 3:
                if (!hitsMenu(MainFrame::TAG_MENU_QUEST, point)) return false;
                town_->touchMenu(point);
                nextTutorialStep();
                return false;
            case 4:
                if (town_->getCurrentPage() != MainFrame::TAG_QUEST_PAGE || !hitsMainQuestEntry(point))
                    return false;
                // The quest layer handles the touch as in ordinary play. Just the highlight is
                // cleared; step_ stays at 4 through this touch.
                town_->touchBeganQuestLayer(point);
                removeGuide();
                return true;
            case 5: {
                auto* page = town_->getChildByTag(MainFrame::TAG_QUEST_PAGE);
                auto* panel = page ? page->getChildByTag<QuestAcceptLayer>(QuestAcceptLayer::TAG) : nullptr;
                // The panel tests points in its own space, so the world point is converted first.
                // A touch it declines changes neither the step nor the highlight.
                if (!panel || !panel->touchBegan(panel->convertToNodeSpace(point))) return false;
                // The quest is on the map: the way to it is the next highlight.
                loadGuide();
                // The number is raised directly because nextTutorialStep would fade the map
                // highlight just loaded and start step 6's talk before the player has opened the
                // map.
                ++step_;
                return true;
            }
            case 6:
                // A touch on the map entry while the map is already the current menu is ignored;
                // otherwise each further tap would start the same talk again.
                if (!hitsMenu(MainFrame::TAG_MENU_MAP, point) ||
                    town_->getCurrentMenu() == MainFrame::TAG_MENU_MAP)
                    return false;
                town_->touchMenu(point);
                // Step 6's talk again, now over the map.
                --step_;
                // The decrement cancels the increment inside nextTutorialStep: step_ goes from 6
                // to 5 and back to 6, so step 6's script is loaded and the map highlight fades.
                nextTutorialStep();
                return false;
            default:
                return false;
        }
    }
    if (phase_ == PHASE_QUEST_REWARD) {
        switch (step_) {
            case 0:
                if (!hitsMenu(MainFrame::TAG_MENU_QUEST, point)) return false;
                town_->touchMenu(point);
                nextTutorialStep();
                return false;
            case 1:
                if (town_->getCurrentPage() != MainFrame::TAG_QUEST_PAGE || !hitsMainQuestEntry(point))
                    return false;
                town_->touchBeganQuestLayer(point);
                removeGuide();
                return true;
            case 2: {
                auto* page = town_->getChildByTag(MainFrame::TAG_QUEST_PAGE);
                auto* panel = page ? page->getChildByTag<QuestAcceptLayer>(QuestAcceptLayer::TAG) : nullptr;
                if (!panel || !panel->touchBegan(panel->convertToNodeSpace(point))) return false;
                nextTutorialStep();
                return true;
            }
            default:
                return false;
        }
    }
    if (phase_ == PHASE_CARD_PACK) {
        PubPage* pub = town_->getPubPage();
        PackTableLayer* table = pub ? pub->getPackTable() : nullptr;
        // Both card-pack steps need the pub as the current page and its table present, so this is
        // checked once before the switch.
        if (!pub || !table || town_->getCurrentPage() != MainFrame::TAG_PUB_PAGE) return false;
        switch (step_) {
            case 0:
                if (!hitsNode(pub->getChildByTag(PubPage::TAG_CARDPACK_ENTRANCE), point)) return false;
                pub->openEntrance(PubPage::TAG_CARDPACK_ENTRANCE);
                nextTutorialStep();
                return true;
            case 1:
                // The table cannot be closed during the lesson.
                if (hitsNode(table->getChildByTag(PackTableLayer::TAG_BACK), point)) return true;
                if (!table->isVisible()) return false;
                table->touchBegan(point);
                // The table decides whether something was picked up. Without a selection there is
                // nothing to drag, so the touch is not taken.
                return table->getSelected() != nullptr;
            default:
                return false;
        }
    }
    return false;
}

// Dragging exists in two steps, raising a card into the deck and raising a pack from the table;
// moves in other steps are dropped.
void TownTutorial::touchMoved(const eng::Vec2& point) {
    if (phase_ == PHASE_TOUR && step_ == 1) {
        if (DeckSettingPage* page = town_->getDeckPage()) page->dragSelected(point);
    } else if (phase_ == PHASE_CARD_PACK && step_ == 1) {
        if (PackTableLayer* table = town_->getPubPage() ? town_->getPubPage()->getPackTable() : nullptr)
            table->touchMoved(point);
    }
}

void TownTutorial::touchEnded(const eng::Vec2& point) {
    DeckSettingPage* page = town_->getDeckPage();
    if (phase_ == PHASE_TOUR && step_ == 1 && page && page->getSelected()) {
        std::vector<eng::RefPtr<Card>>* deck = page->deckOf(page->getCurrentTab());
        // The deck page decides whether the drop succeeds, so success is read from the deck's
        // size. Growing from 11 to 12 cards advances the lesson; a card that goes back leaves 11,
        // and the player can try again in the same step.
        size_t before = deck ? deck->size() : 0;
        // The deck page's own drop: the card joins the deck when it is raised
        // high enough into a deck row with room, or goes back.
        page->touchEndedDeckSetting(point);
        if (deck && deck->size() > before) nextTutorialStep();
        return;
    }
    PackTableLayer* table = town_->getPubPage() ? town_->getPubPage()->getPackTable() : nullptr;
    // With nothing held on the table, a deck card still selected from another step is let go here.
    if (!table || !table->getSelected()) {
        if (page) page->clearSelection();
        return;
    }
    if (phase_ == PHASE_CARD_PACK && step_ == 1) {
        // This is a reference to the account's own list, so its size after the drop shows whether
        // a pack was really used up.
        std::vector<eng::RefPtr<CardPack>>& packs = account_->getCardPacks();
        size_t before = packs.size();
        // The type and the opening height are settled before the drop, because the flag must be
        // written ahead of it and the table may no longer hold the selection afterwards.
        bool cardPack = dynamic_cast<CardPack*>(table->getSelected()) != nullptr;
        float height = eng::Director::getInstance()->getWinSize().height;
        bool opens = cardPack && PackTableLayer::opensPackAt(point.y, height);
        // The flag goes first: a stop before the pack's commit leaves the pack
        // held and the lesson over (the pack still opens on the table), never
        // the pack opened and the lesson due again. A refused open takes it back.
        eng::SettingsStore& store = eng::SettingsStore::getInstance();
        if (opens) store.setBoolForKey(SettingsKeys::FIRST_GIFT, true);
        // Only a card pack opens in this lesson; anything else goes back.
        table->setLessonDrop(opens);
        // A drop that must not open is passed on with a height of 0, whatever the finger's real
        // height, while x is kept.
        table->touchEnded(opens ? point : eng::Vec2(point.x, 0));
        // The lesson mark covers this single drop and is cleared before the result is examined, so
        // it is reset on both outcomes.
        table->setLessonDrop(false);
        // Going from one pack to none means the pack opened, and the gift flag stays set. If the
        // count is unchanged after an allowed drop, the flag is withdrawn, so choosePhase can
        // still offer this lesson.
        if (packs.size() < before) {
            endGiftLesson();
        } else if (opens) {
            store.setBoolForKey(SettingsKeys::FIRST_GIFT, false);
        }
        return;
    }
    // Something is held on the table outside the card-pack step, so it is released without being
    // dropped or opened.
    table->clearSelection();
}

// Moving on from step 1 reaches step 2, which has no lines, so updateTalkGuide sets PHASE_NONE and
// checkTutorialMode is false during the pause. The scheduled call then chooses afresh from the
// saved flags, and the quest-reward lesson can start if it is due.
void TownTutorial::endGiftLesson() {
    nextTutorialStep();
    town_->scheduleOnce(
        [this](float) {
            if (initTutorialData() >= 0) updateTalkGuide();
        },
        kGiftLessonPause, kGiftLessonKey);
}
