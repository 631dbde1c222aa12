// ./bench detail: what a detail view and the gear screen cost: composing and
// drawing the detail face of every card and gear of the seed (the text, its
// labels and one frame with the face on screen), and one equip with its
// write (the wearers of a swap stored as one transaction, and the whole drop
// on the gear screen). Against the game's seed data in a scratch directory.
// Prints figures only.
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"
#include "tools/bench/BenchSeedSave.h"

#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "gear/Gear.h"
#include "town/DetailSprite.h"
#include "town/GearLayer.h"
#include "town/GearMove.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Spread {
    double meanMs = 0, worstMs = 0;
    int faces = 0;
    int worstName = -1;  // the dictionary id of the slowest face
};

// Each item's face composed, put on the scene and drawn once, then taken off.
template <class Item>
void faceTimes(eng::Scene* scene, const std::vector<eng::RefPtr<Item>>& items, int kind, Spread& out) {
    eng::Director* director = eng::Director::getInstance();
    for (const eng::RefPtr<Item>& item : items) {
        eng::Label::clearRenderCache();  // every face pays for its own words
        auto start = BenchClock::Clock::now();
        eng::RefPtr<DetailSprite> face = DetailSprite::create(item.get(), kind);
        if (face) {
            face->setPosition(540, 960);
            scene->addChild(face);
        }
        director->render();
        double ms = BenchClock::msSince(start);
        if (face) face->removeFromParent();
        if (!face) continue;
        out.meanMs += ms;
        if (ms > out.worstMs) {
            out.worstMs = ms;
            out.worstName = item->getRefID();
        }
        ++out.faces;
    }
}

}  // namespace

KG_BENCHMARK(detail,
             "detail faces of every seed card and gear composed and drawn, and one equip with its write") {
    BenchSeedSave save("detail", 23);
    {
        DatabaseManager* db = DatabaseManager::getInstance();
        Account* account = Account::getInstance();
        db->selectAccount(account);
        eng::Director* director = eng::Director::getInstance();
        eng::RefPtr<eng::Scene> scene = eng::Scene::create();
        director->runWithScene(scene);
        director->render();

        auto cards =
            db->selectAllOf<Card>("select ID, NAME, PATH_IMG, TYPE, USING_CLASS from TB_CARD", CARD_DEFINE);
        auto gear = db->selectAllOf<Gear>(
            "select ID, NAME, STAT, TYPE, TIER, USABLE, PATH, TAKE, ZORDER, ERASE_DEFAULT from TB_GEAR",
            GEAR_DEFINE);
        for (auto& card : cards) card->setLevel(2);
        Spread warm, cardFaces, gearFaces;
        faceTimes(scene.get(), cards, DetailSprite::KIND_CARD, warm);  // pictures loaded once
        faceTimes(scene.get(), gear, DetailSprite::KIND_GEAR, warm);
        for (int round = 0; round < 3; ++round) {
            faceTimes(scene.get(), cards, DetailSprite::KIND_CARD, cardFaces);
            faceTimes(scene.get(), gear, DetailSprite::KIND_GEAR, gearFaces);
        }

        // A swap of two head pieces: both wearers in one transaction.
        RegionClass* hero = account->getRegions().front().get();
        eng::RefPtr<Gear> worn = eng::refOf(hero->getGearHead());
        auto spare = Gear::createGear(gear.front().get());
        spare->acquire();
        GearMove move(db, account);
        bool on = false;
        double swap = BenchClock::perCall(500, [&] {
            on = !on;
            move.equip(hero, on ? spare.get() : worn.get(), 0);
        });

        // The whole drop on the gear screen: the bag's helm onto the figure and back off.
        eng::RefPtr<GearLayer> screen = GearLayer::create();
        scene->addChild(screen, 1, GearLayer::TAG);
        screen->setRegionClass(hero);
        int equips = 0;
        double drop = 0;
        auto settle = [&] {
            for (Gear* g : hero->getWornGear()) {
                g->stopAllActions();
                g->setScale(1.0f);
            }
            for (auto& g : screen->getBag()) {
                g->stopAllActions();
                g->setScale(1.0f);
            }
        };
        for (int i = 0; i < 210; ++i) {
            settle();
            const eng::Vec2 at = spare->getPosition();
            auto start = BenchClock::Clock::now();
            bool took = screen->onTouchBegan(at);
            screen->onTouchMoved(eng::Vec2(540, 1200));
            screen->onTouchEnded(eng::Vec2(540, 1200));
            double ms = BenchClock::msSince(start);
            if (!took || hero->getGearHead() != spare.get()) break;
            if (i >= 10) {  // the first rounds load the pictures
                drop += ms;
                ++equips;
            }
            // And off again into the bag for the next round (not timed).
            settle();
            screen->onTouchBegan(spare->getPosition());
            screen->onTouchMoved(eng::Vec2(540, 400));
            screen->onTouchEnded(eng::Vec2(540, 400));
        }
        screen->releaseData();
        screen->removeFromParent();

        std::printf(
            "card detail faces composed and drawn  %4d faces, mean %6.2f ms, worst %6.2f ms (card %d)\n",
            cardFaces.faces, cardFaces.faces ? cardFaces.meanMs / cardFaces.faces : 0.0, cardFaces.worstMs,
            cardFaces.worstName);
        std::printf(
            "gear detail faces composed and drawn  %4d faces, mean %6.2f ms, worst %6.2f ms (gear %d)\n",
            gearFaces.faces, gearFaces.faces ? gearFaces.meanMs / gearFaces.faces : 0.0, gearFaces.worstMs,
            gearFaces.worstName);
        std::printf("swap's two wearers in one transaction %9.1f us\n", swap);
        std::printf("equip dropped on the gear screen      %9.1f us  (%d drops, with the write)\n",
                    equips ? drop * 1000.0 / equips : 0.0, equips);
    }
}
