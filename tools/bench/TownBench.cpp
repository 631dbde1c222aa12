// ./bench town: what the town hub costs: building it (cold, with no
// picture in the cache, after the loading scene's pictures, and warm), each
// frame of a page slide at the size a window on a 1080-pixel-high desktop
// draws (the frame's update and its drawing), laying out a deck page whose grid holds a hundred cards, and
// one drag-and-drop of a card between grid and deck with its save writes. Against the game's seed data in a
// scratch directory. Prints figures only.
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"
#include "tools/bench/BenchSeedSave.h"

#include "app/LoadingScene.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "town/MainFrame.h"

#include "engine/Director.h"
#include "engine/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

KG_BENCHMARK(town,
             "the hub built cold and warm, a page slide's frames, a full grid, a drop with its writes") {
    BenchSeedSave save("town", 23);
    {
        eng::Director* director = eng::Director::getInstance();
        const float windowScale = std::round(1080.0f * 0.92f * 1080.0f / 1920.0f) / 1080.0f;
        director->setRenderScale(windowScale);
        director->getTextureCache()->setPictureScale(windowScale);
        DatabaseManager* db = DatabaseManager::getInstance();
        Account* account = Account::getInstance();
        db->selectAccount(account);

        director->getTextureCache()->removeAllTextures();
        auto start = BenchClock::Clock::now();
        eng::RefPtr<eng::Scene> cold = MainFrame::createScene();
        double coldMs = BenchClock::msSince(start);
        cold = nullptr;

        // As the game builds it: after the loading scene read the town's pictures.
        std::vector<std::string> preload;
        if (eng::RefPtr<LoadingScene> loading = LoadingScene::create(LOADING_MAINFRAME))
            preload = loading->getImageList();
        for (int f = 0; f < 120; ++f) director->updateFrame(1.0f / 60);  // its loads complete
        director->getTextureCache()->removeAllTextures();
        for (const std::string& name : preload) director->getTextureCache()->addImage(name);
        start = BenchClock::Clock::now();
        eng::RefPtr<eng::Scene> afterLoading = MainFrame::createScene();
        double afterLoadingMs = BenchClock::msSince(start);
        afterLoading = nullptr;
        double warmMs = 0;
        const int builds = 10;
        for (int i = 0; i < builds; ++i) {
            start = BenchClock::Clock::now();
            eng::RefPtr<eng::Scene> warm = MainFrame::createScene();
            warmMs += BenchClock::msSince(start);
            if (!warm) std::printf("town: the hub could not be built\n");
        }
        warmMs /= builds;

        // A page slide, frame by frame, from the pub to each other page and back.
        eng::RefPtr<eng::Scene> scene = MainFrame::createScene();
        director->runWithScene(scene);
        director->setRenderEveryFrame(true);
        auto* frame = scene->getChildByTag<MainFrame>(MainFrame::TAG);
        auto frameOnce = [&]() {
            auto t0 = BenchClock::Clock::now();
            director->drawFrame(1.0f / 60);
            return BenchClock::msSince(t0);
        };
        // The second of the cross-fade that brings the town in, before a touch can reach it.
        for (int i = 0; i < 60; ++i) frameOnce();
        // The first round shows each page for the first time; the second is
        // every later visit.
        double slideTotal[2] = {0, 0}, slideWorst[2] = {0, 0};
        int slideFrames[2] = {0, 0};
        for (int round = 0; round < 2; ++round) {
            for (int menu : {MainFrame::TAG_MENU_SHOP, MainFrame::TAG_MENU_PUB, MainFrame::TAG_MENU_SETTING,
                             MainFrame::TAG_MENU_QUEST, MainFrame::TAG_MENU_MAP, MainFrame::TAG_MENU_PUB}) {
                eng::Node* icon = frame->getChildByTag(menu);
                frame->touchMenu(icon->getPosition());
                for (int f = 0; f < 20; ++f) {
                    double ms = frameOnce();
                    slideTotal[round] += ms;
                    slideWorst[round] = std::max(slideWorst[round], ms);
                    ++slideFrames[round];
                }
            }
        }

        // A deck page whose grid holds a hundred cards more.
        eng::RefPtr<Card> weapon;
        for (const eng::RefPtr<Card>& card : account->getInventoryCards())
            if (card->getRefID() == 1000) weapon = card;
        for (int i = 0; weapon && i < 100; ++i) {
            eng::RefPtr<Card> copy = Card::createCard(weapon.get());
            if (!copy) break;
            copy->setID(900000 + i);
            copy->selfConstruct();
            account->getInventoryCards().push_back(copy);
        }
        const int layouts = 20;
        start = BenchClock::Clock::now();
        for (int i = 0; i < layouts; ++i) frame->updateInventoryCard();
        double gridMs = BenchClock::msSince(start) / layouts;
        size_t listed = frame->listOf(MainFrame::TAB_WEAPON)->size();
        for (int i = 0; i < 100; ++i) account->getInventoryCards().pop_back();
        frame->updateInventoryCard();

        // Drops with their writes: a grid card into the deck and back, by touch.
        frame->jumpToMenu(MainFrame::TAG_MENU_SETTING);
        float deckY = static_cast<float>(frame->getDeckRowY());
        eng::Vec2 grid = MainFrame::gridPosition(0, frame->getInventoryRowY());
        double dropMs = 0, dropWorst = 0;
        const int drops = 100;
        for (int i = 0; i < drops; ++i) {
            bool toDeck = i % 2 == 0;
            eng::Vec2 from = toDeck ? grid : eng::Vec2(MainFrame::deckCardX(0), deckY);
            eng::Vec2 to = toDeck ? eng::Vec2(540, deckY) : eng::Vec2(540, 900);
            frame->touchBeganSettingLayer(from);
            frame->touchMovedSettingLayer(to);
            auto t0 = BenchClock::Clock::now();
            frame->touchEndedSettingLayer(to);
            double ms = BenchClock::msSince(t0);
            dropMs += ms;
            dropWorst = std::max(dropWorst, ms);
            for (int f = 0; f < 25; ++f) director->updateFrame(1.0f / 60);  // the cards settle
        }
        dropMs /= drops;

        std::printf(
            "town: hub built cold %.1f ms (no picture cached yet), after the loading scene's "
            "%zu pictures %.1f ms, warm %.1f ms (target < 150)\n",
            coldMs, preload.size(), afterLoadingMs, warmMs);
        for (int round = 0; round < 2; ++round)
            std::printf(
                "town: page slides at %.0f%% size, %s: %.2f ms a frame on average, worst %.2f ms over %d "
                "frames (target < 8)\n",
                windowScale * 100, round == 0 ? "each page shown for the first time" : "later visits",
                slideTotal[round] / slideFrames[round], slideWorst[round], slideFrames[round]);
        std::printf("town: deck page laid out with %zu weapons listed: %.2f ms\n", listed, gridMs);
        std::printf(
            "town: one drop between grid and deck with its writes: %.3f ms, worst %.3f ms (target < 1)\n",
            dropMs, dropWorst);
    }
}
