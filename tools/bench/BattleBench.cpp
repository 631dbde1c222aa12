// ./bench battle: what the dungeon run costs. The frame (update plus render)
// of a busy battle scene: a monster in the room, six deck cards, a weapon in
// each hand, every label, a hit picture with the scene shaking, and the gear
// layer open; at the window size the game opens on a 1080-pixel-high desktop
// and at 1080x1920, beside a plain SDL loop that draws the same pictures at
// the same places. Then the rule arithmetic of one exchange (a thrown card,
// the monster's blow, the turn's end) and the save writes it makes, and the
// end-of-run group (stage clear, unlock, gold) in its transaction, and what
// keeping the run in the save adds to a player action's unit (the run's
// record captured, written as text and stored with the card's row). Against
// the game's seed data in a scratch directory; prints figures only.
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"
#include "tools/bench/PlainDraws.h"
#include "tools/bench/BenchSeedSave.h"

#include "battle/DungeonRun.h"
#include "battle/GameScene.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "battle/RunRecord.h"
#include "battle/RunSettlement.h"
#include "battle/RunStore.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"
#include "db/SaveWriter.h"
#include "world/Dungeon.h"
#include "world/Stage.h"

#include "engine/Director.h"
#include "engine/FrameView.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = BenchClock::Clock;

using plainDraws::Draw;

void giveDeck(DatabaseManager* db) {
    const int cards[] = {1000, 2000, 3002, 4000, 2003, 1002};
    for (int i = 0; i < 6; ++i)
        db->databaseExcute(
            "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values (?, 0, 1, "
            "0, ?, ?, 0)",
            {100 + i, cards[i], i}, "bench deck");
    db->databaseExcute(
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values (110, 1, 1, 0, "
        "1001, 0, 1), "
        "(111, 0, 1, 0, 1003, 1, 1)",
        "bench hands");
}

}  // namespace

KG_BENCHMARK(battle, "a busy battle scene's frame against plain SDL, and one exchange's rules and writes") {
    const float windowScale = 0.92f * 1080.0f / 1920.0f;
    const float windowRender = std::round(1080.0f * windowScale) / 1080.0f;
    const int frames = 180;

    for (float renderScale : {windowRender, 1.0f}) {
        BenchSeedSave save("battle", 23);
        DatabaseManager* db = DatabaseManager::getInstance();
        giveDeck(db);
        Account::destroyInstance();
        db->selectAccount(Account::getInstance());

        eng::Director* director = eng::Director::getInstance();
        director->getView()->setDesignResolutionSize(1080, 1920, eng::ResolutionPolicy::SHOW_ALL);
        director->setRenderScale(renderScale);
        director->getTextureCache()->setPictureScale(renderScale);

        eng::RefPtr<Dungeon> moreno =
            Dungeon::createDungeon(12, "Moreno Cave", "dungeon/cave_moreno/", eng::Vec2(), false);
        eng::RefPtr<eng::Scene> scene = GameScene::createScene(moreno.get(), moreno->getStage(0), nullptr);
        if (!scene) {
            std::printf("battle: the scene could not be built\n");
            return;
        }
        director->runWithScene(scene);
        GameScene* g = dynamic_cast<GameScene*>(scene->getChildren().front().get());
        const float dt = 1.0f / 60;
        for (int i = 0; i < 90; ++i) director->updateFrame(dt);  // the row lands
        Stage* stage = moreno->getStage(0);
        g->setNextDungeonClass(
            Monster::createMonster(stage->getMonsters().front().get(), g->getStagePath() + "ui_bg.png"));
        g->nextRoom();
        for (int i = 0; i < 90; ++i) director->updateFrame(dt);  // the monster walks in
        g->initGearLayer(g);
        for (int i = 0; i < 30; ++i) director->updateFrame(dt);
        auto hit = [g] { g->callBattleEffect("ui/battle_effect/normal.png", eng::Vec2(540, 1163), true); };
        hit();
        for (int i = 0; i < 5; ++i) director->render();  // warm: pictures resampled, caches full

        double updateMs = 0, renderMs = 0, plainMs = 0;
        size_t drawn = 0;
        eng::Renderer* renderer = director->getRenderer();
        SDL_Renderer* sdl = renderer->getNative();
        PlainPictures pictures(sdl);
        float k = renderer->getPictureScale();
        std::vector<Draw> draws;
        for (int f = 0; f < frames; ++f) {
            if (f % 24 == 0) hit();  // always a hit on screen and the scene shaking
            auto t0 = Clock::now();
            director->updateFrame(dt);
            updateMs += BenchClock::msSince(t0);
            auto t1 = Clock::now();
            director->render();
            renderMs += BenchClock::msSince(t1);

            draws.clear();
            plainDraws::collect(scene.get(), eng::Transform(), 255, renderer->getDesignToFrame(), draws);
            drawn += draws.size();
            plainDraws::draw(sdl, pictures, draws, k);  // the plain loop's copies made outside the timing
            auto t2 = Clock::now();
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
            plainDraws::draw(sdl, pictures, draws, k);
            SDL_RenderFlush(sdl);
            plainMs += BenchClock::msSince(t2);
        }
        eng::Size out = director->getRenderSize();
        std::printf("%s: %dx%d pixels, about %zu pictures a frame, %d frames\n",
                    renderScale < 1 ? "window on a 1080-pixel-high desktop" : "headless frame",
                    static_cast<int>(out.width), static_cast<int>(out.height), drawn / frames, frames);
        std::printf("  battle update      %8.3f ms/frame\n", updateMs / frames);
        std::printf("  battle render      %8.3f ms/frame\n", renderMs / frames);
        std::printf("  battle frame       %8.3f ms/frame   (target: under 8 ms at the window size)\n",
                    (updateMs + renderMs) / frames);
        std::printf("  plain SDL loop     %8.3f ms/frame\n", plainMs / frames);
        std::printf("  ratio scene/plain  %8.3f   (target: within 1.2)\n", (updateMs + renderMs) / plainMs);

        if (renderScale == 1.0f) {
            // One exchange's rules on the run's model: a weapon thrown (its
            // wear), the monster's blow, the turn's end.
            RegionClass* player = g->getCurrentCharacter();
            eng::RefPtr<Card> weapon = player->getDeck().front();
            DungeonRun* run = g->getRun();
            RunState start = run->getState();
            start.current->fighter.hp = 1000;
            int key = g->getRunView().keyOf(weapon.get());
            const int n = 2000;
            RunEvents events;
            double rules = BenchClock::perCall(n, [&] {
                DungeonRun exchange(start, nullptr, RunRandom::seeded(7));
                events.clear();
                exchange.playExchange(key, events);
            });
            double writes = BenchClock::perCall(
                n, [&] { SaveWriter::getCurrent()->update(weapon.get(), DECK, weapon->getID()); });
            // A player action's unit as stored today (the card's row), and
            // the same unit with the run kept in the save beside it.
            double unit = BenchClock::perCall(n, [&] {
                SaveTransaction action(db, "Exchange");
                SaveWriter::getCurrent()->update(weapon.get(), DECK, weapon->getID());
                action.commit();
            });
            RunRecord stamp;
            stamp.account = "guest";
            RunRandom source = RunRandom::seeded(7);
            bool captured = false;
            size_t textBytes = 0;
            double kept = BenchClock::perCall(n, [&] {
                SaveTransaction action(db, "Exchange");
                SaveWriter::getCurrent()->update(weapon.get(), DECK, weapon->getID());
                RunRecord record = stamp;
                captured = RunRecord::capture(run->getState(), source, RunRecord::IN_ROOM, record);
                RunStore::save(db, record);
                action.commit();
                textBytes = record.encodeText().size();
            });
            RunStore::clear(db);
            RunSettlement::Clear clear;
            double settle = BenchClock::perCall(50, [&] {
                stage->setClear(false);
                clear =
                    RunSettlement::settleClear(db, Account::getInstance(), moreno.get(), stage, nullptr, 3);
            });
            std::printf("exchange rules      %8.2f us   (throw, blow, turn end; no drawing)\n", rules);
            std::printf("exchange writes     %8.2f us   (the thrown card's row; target: under 1 ms)\n",
                        writes);
            std::printf(
                "end of run group    %8.2f us   (clear, unlock, gold in one transaction, saved: %s)\n",
                settle, clear.saved ? "yes" : "no");
            std::printf("action unit         %8.2f us   (the exchange's card row in its transaction)\n",
                        unit);
            std::printf(
                "action unit, kept   %8.2f us   (and the run stored beside it, %zu bytes of text%s)\n", kept,
                textBytes, captured ? "" : ", NOT CAPTURED");
            std::printf(
                "storing the run     %8.2f us   per action (target: under 300 us and within 3x "
                "of the unit: %.2fx)\n",
                kept - unit, unit > 0 ? kept / unit : 0.0);
        }
        scene = nullptr;
        moreno = nullptr;
        director->getRunningScene();
    }
}
