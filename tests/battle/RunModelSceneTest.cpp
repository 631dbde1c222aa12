#include "battle/GameSceneFixture.h"

#include "battle/RevivalLayer.h"
#include "battle/RunCatalogLoader.h"
#include "battle/RunPolicy.h"

#include <algorithm>
#include <sstream>
#include <string>

// The battle scene and the run model played side by side: a stage's run on
// the screen, driven by touches, and the same run played by the model alone
// from the save, with the same seed and the same actions, must stand in the
// same state after every action and end the same way.

namespace {

void describeCard(std::ostringstream& out, const RunCard& c) {
    out << c.refID << "#" << c.id << "x" << c.count << "L" << c.level << " ";
}

void describeFighter(std::ostringstream& out, const RunFighter& f) {
    out << f.refID << " hp " << f.hp << "/" << f.getTotalHp() << " atk " << f.getTotalAtk() << " def "
        << f.getTotalDef() << " spd " << f.getTotalSpd() << " hands ";
    for (const std::optional<RunCard>& h : f.hands) {
        if (h)
            describeCard(out, *h);
        else
            out << "- ";
    }
    out << "gear ";
    for (const std::optional<RunGear>& g : f.gear)
        out << (g ? std::to_string(g->turn) + "/" + std::to_string(g->turnMax) : std::string("-")) << " ";
    out << "effects ";
    for (const RunEffect& e : f.effects) out << e.type << ":" << e.stat << ":" << e.turn << " ";
}

void describeOccupant(std::ostringstream& out, const char* name, const std::optional<RunOccupant>& o) {
    out << name << " ";
    if (!o) {
        out << "none\n";
        return;
    }
    if (o->isMonster()) {
        out << "monster L" << o->level << " tier " << o->goldTier << " ";
        describeFighter(out, o->fighter);
    } else {
        out << "event " << o->eventRefID << (o->overcome ? " overcome" : "") << (o->sprung ? " sprung" : "");
    }
    out << "\n";
}

// Everything of a run the rules change, with the cards by their rows (the
// keys are each holder's own).
std::string describe(const DungeonRun& run) {
    const RunState& s = run.getState();
    std::ostringstream out;
    out << "phase " << run.getPhase() << " outcome " << s.outcome << " room " << s.room << " floor "
        << s.floor << " actions " << s.actionCount << " gold " << s.gold << " packs " << s.heldPacks.size()
        << " revival " << s.revivalUsed << " diamonds " << s.diamonds << " paid " << s.paid << "\n";
    out << "player ";
    describeFighter(out, s.player);
    out << "\ndeck ";
    for (const RunCard& c : s.deck) describeCard(out, c);
    out << "\n";
    describeOccupant(out, "current", s.current);
    describeOccupant(out, "next", s.next);
    return out.str();
}

const char* nameOf(RunPolicy::Choice::Action a) {
    switch (a) {
        case RunPolicy::Choice::EQUIP:
            return "equip";
        case RunPolicy::Choice::CYCLE:
            return "cycle";
        case RunPolicy::Choice::WALK:
            return "walk";
        case RunPolicy::Choice::STRIKE:
            return "strike";
        case RunPolicy::Choice::ACTIVE:
            return "active";
        case RunPolicy::Choice::PAY:
            return "pay";
        case RunPolicy::Choice::REVIVE:
            return "revive";
        case RunPolicy::Choice::REFUSE_REVIVAL:
            return "refuse";
        default:
            return "none";
    }
}

class RunModelSceneTest : public GameSceneFlowFixture {
protected:
    // The stage's run as the simulator starts it from the save.
    std::unique_ptr<DungeonRun> modelRun(int dungeonID, int stageIndex, uint64_t seed) {
        RunCatalogLoader loader(db()->getConnection());
        RunCatalogLoader::Adventurer adventurer;
        int keys = 0;
        if (!loader.loadAdventurer(0, adventurer, keys)) return nullptr;
        RunCatalogLoader::DungeonFacts dungeon = loader.loadDungeon(dungeonID);
        if (stageIndex >= static_cast<int>(dungeon.stages.size())) return nullptr;
        const RunCatalogLoader::StageFacts& stage = dungeon.stages[static_cast<size_t>(stageIndex)];
        loader.loadStage(catalog_, stage);
        RunState s;
        s.place = RunState::DUNGEON;
        s.dungeonID = dungeonID;
        s.stageRefID = stage.refID;
        s.stageTypeID = stage.typeID;
        s.lastFloor = stage.lastFloor;
        s.stageCleared = stage.clear;
        s.hasBoss = stage.bossID >= 0;
        s.boss = {stage.bossID, stage.bossLevel};
        s.clearPackID = stage.clearPackID;
        s.stageMonsters = stage.monsters;
        s.playerID = adventurer.playableID;
        s.player = adventurer.fighter;
        // The battle puts the town's four decks together: weapons, skills, tools, food.
        s.deck = adventurer.deck;
        std::stable_sort(s.deck.begin(), s.deck.end(),
                         [](const RunCard& a, const RunCard& b) { return a.type < b.type; });
        s.nextCardKey = keys;
        s.diamonds = loader.loadDiamonds();
        auto run = std::make_unique<DungeonRun>(s, &catalog_, RunRandom::seeded(seed));
        run->start(true);
        return run;
    }

    // The adventurer's deck split into its four kinds, as the town's deck
    // page leaves it: the battle puts them together and shuffles.
    void splitDeckAsTheTownDoes() {
        RegionClass* h = hero();
        ASSERT_TRUE(h);
        for (const eng::RefPtr<Card>& card : h->getDeck()) {
            switch (card->getCardType()) {
                case CARD_GEAR:
                    h->getGearCards().push_back(card);
                    break;
                case CARD_SKILL:
                    h->getSkillCards().push_back(card);
                    break;
                case CARD_TOOL:
                    h->getToolCards().push_back(card);
                    break;
                default:
                    h->getFoodCards().push_back(card);
                    break;
            }
        }
        h->getDeck().clear();
    }

    // The choice made on the model, played on the screen as a player would.
    void playOnScene(GameScene* g, const RunPolicy::Choice& c, int rowIndex) {
        switch (c.kind) {
            case RunPolicy::Choice::EQUIP:
                drag(rowPlace(rowIndex).x, rowPlace(rowIndex).y, c.hand == RunFighter::LEFT ? 163 : 912, 150,
                     0.3);
                break;
            case RunPolicy::Choice::CYCLE:
                drag(rowPlace(rowIndex).x, rowPlace(rowIndex).y, kRoomX, 1100, 0.3);
                break;
            case RunPolicy::Choice::STRIKE:
                if (rowIndex >= 0)
                    drag(rowPlace(rowIndex).x, rowPlace(rowIndex).y, kRoomX, 1100, 0.3);
                else
                    tap(kRoomX, kRoomY);
                break;
            case RunPolicy::Choice::WALK:
                tap(kRoomX, kRoomY);  // the next-room button
                break;
            case RunPolicy::Choice::REVIVE:
            case RunPolicy::Choice::REFUSE_REVIVAL:
                if (auto* layer = g->getChildByTag<RevivalLayer>(GAMESCENE_TAG_REVIVAL)) {
                    if (c.kind == RunPolicy::Choice::REVIVE)
                        layer->chooseRevival();
                    else
                        layer->chooseCancel();
                }
                break;
            default:
                break;
        }
        stepFrames(2);
        // Until the screen is still, or the revival is offered (its count
        // runs down to a refusal: the choice is the policy's).
        for (int frame = 0; frame < 60 * 20; ++frame) {
            if (g->getChildByTag(GAMESCENE_TAG_REVIVAL) && g->getRun()->getPhase() == DungeonRun::REVIVAL) {
                stepFrames(20);  // its fade-in
                return;
            }
            if (g->checkTouchEnabled() && g->getNumberOfRunningActions() == 0 && g->getPendingPickups() == 0)
                return;
            stepFrames(1);
        }
    }

    // Plays the stage on the screen and on the model alone, comparing them after every action.
    void playSideBySide(int dungeonID, int stageIndex, RunPolicy::Kind policy, uint64_t seed) {
        eng::RefPtr<Dungeon> place = dungeon(dungeonID);
        if (!place) return;
        std::unique_ptr<DungeonRun> model = modelRun(dungeonID, stageIndex, seed);
        EXPECT_TRUE(model);
        if (!model) return;
        Stage* stage = place->getStage(stageIndex);
        EXPECT_TRUE(stage);
        if (!stage) return;
        runScene(GameScene::createScene(place.get(), stage, nullptr, RunRandom::seeded(seed)));
        stepFrames(1);
        GameScene* g = battle();
        EXPECT_TRUE(g && g->getRun());
        if (!g || !g->getRun()) return;
        settle();
        const DungeonRun& shown = *g->getRun();
        std::string trace = "start";
        EXPECT_EQ(describe(shown), describe(*model)) << "stage " << stageIndex << " at the start";
        for (int step = 0; step < 400 && !model->isOver(); ++step) {
            RunPolicy::Choice c = RunPolicy::choose(*model, policy, true);
            if (c.kind == RunPolicy::Choice::NONE) break;
            if (c.kind == RunPolicy::Choice::PAY) {
                ADD_FAILURE() << "a room waits to be paid on the model after " << trace;
                break;
            }
            int rowIndex = c.card >= 0 ? model->getState().deckIndexOf(c.card) : -1;
            trace +=
                std::string(", ") + nameOf(c.kind) + (rowIndex >= 0 ? " " + std::to_string(rowIndex) : "");
            RunEvents events;
            EXPECT_TRUE(RunPolicy::apply(*model, c, events)) << trace;
            // Without a free action left the run walks on by itself.
            if (model->shouldWalkOn() && model->getPhase() == DungeonRun::BETWEEN_ROOMS)
                model->walkIn(events);
            playOnScene(g, c, rowIndex);
            if (describe(shown) != describe(*model)) {
                ADD_FAILURE() << "stage " << stageIndex << " after " << trace << "\nscreen:\n"
                              << describe(shown) << "model:\n"
                              << describe(*model);
                break;
            }
        }
        EXPECT_TRUE(model->isOver()) << trace;
        EXPECT_EQ(shown.getState().outcome, model->getState().outcome) << trace;
    }

    RunCatalog catalog_;
};

}  // namespace

// Every stage of the first dungeon, each with its own seed: the screen's run
// and the model's agree move by move, through deaths, revivals and clears.
TEST_F(RunModelSceneTest, EveryStageOfTheFirstDungeonEndsTheSameOnTheScreenAndOnTheModel) {
    giveDeck(
        {1000, 1001, 1002, 1003, 2000, 2001, 2002, 2003, 3000, 3001, 3002, 3003, 4000, 4001, 4002, 4004});
    eng::RefPtr<Dungeon> moreno = dungeon(12);
    ASSERT_TRUE(moreno);
    size_t stages = moreno->getStages().size();
    ASSERT_GE(stages, 2u);
    for (size_t s = 0; s < stages; ++s) {
        SCOPED_TRACE("stage " + std::to_string(s));
        splitDeckAsTheTownDoes();
        playSideBySide(12, static_cast<int>(s), s % 2 ? RunPolicy::SKILLED : RunPolicy::GREEDY, 31 + s);
        if (HasFailure()) break;
        loadSave();  // the account as the save now holds it
    }
    // The guide quest's one-floor stage, the run a new player meets first.
    if (!HasFailure()) {
        splitDeckAsTheTownDoes();
        playSideBySide(19721121, 0, RunPolicy::GREEDY, 29);
    }
}
