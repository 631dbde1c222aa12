#pragma once

// The bench of the battle scene tests: the battle bench with the save
// loaded into the account as at launch, the Babarian given a deck of chosen
// cards (TB_DECK rows in priority order), and helpers to open a stage's
// battle and to play it by taps and drags at the screen's own places.
#include "battle/BattleFixture.h"

#include "battle/GameScene.h"
#include "world/Dungeon.h"
#include "world/Stage.h"

#include "engine/Director.h"
#include "engine/ResourceStats.h"
#include "engine/SettingsStore.h"

#include <string>
#include <vector>

class GameSceneFixture : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // A whole save, as a first launch leaves it: the account row too.
        db()->migrationAccount();
        ASSERT_TRUE(db()->resetUserTables());
        ASSERT_TRUE(db()->rebuildDictionary());
        eng::SettingsStore::getInstance().setBoolForKey("GAME_TUTORIAL", true);
        eng::ResourceStats::reset();
    }

    // Gives the adventurer (playable 0) these cards as its deck, in order,
    // each with the count given (0 when the list is shorter), then loads the
    // save into the account.
    void giveDeck(const std::vector<int>& cards, const std::vector<int>& counts = {}) {
        for (size_t i = 0; i < cards.size(); ++i) {
            int count = i < counts.size() ? counts[i] : defaultCount(cards[i]);
            exec("insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values (" +
                 std::to_string(100 + i) + ", " + std::to_string(count) + ", 1, 0, " +
                 std::to_string(cards[i]) + ", " + std::to_string(i) + ", 0)");
        }
        loadSave();
    }
    void loadSave() {
        Account::destroyInstance();
        db()->selectAccount(Account::getInstance());
    }
    static int defaultCount(int refID) { return refID >= 3000 ? 3 : 0; }

    RegionClass* hero() {
        auto& regions = Account::getInstance()->getRegions();
        return regions.empty() ? nullptr : regions.front().get();
    }

    // A dungeon as the map builds it.
    eng::RefPtr<Dungeon> dungeon(int id) {
        eng::RefPtr<Dungeon> d =
            Dungeon::createDungeon(id, "Dungeon", "dungeon/cave_moreno/", eng::Vec2(0, 0), false);
        EXPECT_TRUE(d) << id;
        return d;
    }

    // Opens the stage's battle directly (the loading scene's destination).
    // The run on the game's own stream (not kept in the save), or on the
    // source given (a run of its own source is kept, as the loading
    // scene's are).
    GameScene* openBattle(Dungeon* d, int stageIndex, Quest* quest = nullptr,
                          RunRandom random = RunRandom::engine()) {
        dungeon_ = eng::refOf(d);
        Stage* stage = d ? d->getStage(stageIndex) : nullptr;
        EXPECT_TRUE(stage);
        if (!stage) return nullptr;
        eng::RefPtr<eng::Scene> scene = GameScene::createScene(d, stage, quest, random);
        EXPECT_TRUE(scene);
        if (!scene) return nullptr;
        runScene(scene);
        stepFrames(1);
        return battle();
    }
    GameScene* battle() const {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (const eng::RefPtr<eng::Node>& child : scene->getChildren())
            if (auto* g = dynamic_cast<GameScene*>(child.get())) return g;
        return nullptr;
    }

    // Steps until nothing of the battle moves (or the limit).
    void settle(double limit = 10.0) {
        double t = 0;
        while (t < limit) {
            GameScene* g = battle();
            if (g && g->checkTouchEnabled() && g->getNumberOfRunningActions() == 0 &&
                g->getPendingPickups() == 0)
                return;
            stepFrames(1);
            t += 1.0 / 60;
        }
    }

    // The row's place of deck card i.
    static eng::Vec2 rowPlace(int i) { return eng::Vec2(143.0f + 235.0f * static_cast<float>(i), 485.0f); }

    eng::RefPtr<Dungeon> dungeon_;
};

// Helpers of the flow tests: walking into prepared rooms and playing them.
class GameSceneFlowFixture : public GameSceneFixture {
protected:
    static constexpr float kRoomX = 540;
    static constexpr float kRoomY = 1163;

    // The Babarian strong enough to win any room with one blow.
    void makeHeroStrong() {
        if (RegionClass* h = hero()) {
            h->setAtk(200);
            h->setSpd(50);
        }
    }
    // Taps the room (the next-room button between rooms, the occupant in a room) and lets it play out.
    void tapRoom() {
        settle();
        tap(kRoomX, kRoomY);
        settle();
    }
    // A monster of the stage's own kind for the room, with its gold tier.
    eng::RefPtr<Monster> stageMonster(GameScene* g, int goldTier) {
        Stage* s = g->getPlayStage();
        if (!s || s->getMonsters().empty()) return nullptr;
        eng::RefPtr<Monster> m =
            Monster::createMonster(s->getMonsters().front().get(), g->getStagePath() + "ui_bg.png");
        if (m) m->setGoldTier(goldTier);
        return m;
    }
    eng::RefPtr<DungeonEvent> roomEvent(GameScene* g, int refID) {
        eng::RefPtr<DungeonEvent> e = event(refID);
        if (!e) return nullptr;
        e->setBackgroundPath(g->getStagePath() + "ui_bg.png");
        EXPECT_TRUE(e->selfConstruct());
        return e;
    }
    // Walks into the next room with this occupant and waits until it has arrived.
    void walkInto(GameScene* g, const eng::RefPtr<DungeonClass>& occupant) {
        g->setNextDungeonClass(occupant);
        settle();
        g->nextRoom();
        settle();
    }
    int gold() { return queryInt("select GOLD from TB_ACCOUNT where ID='guest'"); }
    std::vector<CustomSprite*> pickups(GameScene* g) {
        std::vector<CustomSprite*> out;
        for (const eng::RefPtr<eng::Node>& child : g->getChildren()) {
            auto* c = dynamic_cast<CustomSprite*>(child.get());
            if (c && (c->getDetailType() == 4 || c->getDetailType() == 1 || c->getDetailType() == 3))
                out.push_back(c);
        }
        return out;
    }
};
