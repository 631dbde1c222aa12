// ./bench quests: what the quest board costs: a slot draw with its query and
// talks, building the quest page (its three tabs, the slots joined with the
// accepted quests), laying out one talk line, and the one-second tick when
// nothing is due. Against the game's seed data in a scratch directory, with
// the guide quest cleared so that every slot has rows to draw from. Prints
// figures only.
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"
#include "tools/bench/BenchSeedSave.h"

#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "quests/QuestLayer.h"
#include "quests/QuestManager.h"
#include "quests/TalkLayer.h"
#include "world/DailyDungeonSlot.h"

#include "engine/Scene.h"

#include <cstdio>

KG_BENCHMARK(quests, "the quest board's draws, the quest page, a talk line and the idle tick") {
    BenchSeedSave save("quests", 17);
    {
        DatabaseManager* db = DatabaseManager::getInstance();
        Account* account = Account::getInstance();
        db->selectAccount(account);
        QuestManager* board = QuestManager::getInstance();
        Quest* guide = board->getSlot(0).getQuest();
        board->acceptQuest(guide, account);
        guide->setState(Quest::kComplete);
        db->update(guide, QUEST, guide->getID());

        const int rounds = 200;
        double draw = BenchClock::perCall(rounds, [&] {
            board->getSlot(1).setQuest(nullptr);
            board->loadingQuest(1);
        });

        eng::RefPtr<eng::Scene> scene = eng::Scene::create();
        double build = BenchClock::perCall(50, [&] {
            eng::RefPtr<QuestLayer> page = QuestLayer::create();
            scene->addChild(page, 0, QuestLayer::TAG);
            page->removeFromParentAndCleanup(true);
        });

        Quest* side = board->getSlot(1).getQuest();
        eng::RefPtr<TalkLayer> talk = TalkLayer::create(side, TALK_OFFER);
        double line = 0;
        if (talk) {
            scene->addChild(talk, 10, TalkLayer::TAG_ON_TOWN);
            line = BenchClock::perCall(rounds, [&] {
                talk->nextTalk();
                if (talk->getIndex() + 1 >= talk->getLineCount()) talk = TalkLayer::create(side, TALK_OFFER);
            });
        }

        eng::RefPtr<QuestLayer> page = QuestLayer::create();
        scene->addChild(page, 0, QuestLayer::TAG);
        const int now = QuestManager::now();
        page->tick(now);
        double idle = BenchClock::perCall(2000, [&] { page->tick(now); });

        std::printf("slot draw with its query and talks %9.3f ms\n", draw / 1000.0);
        std::printf("quest page built                   %9.3f ms\n", build / 1000.0);
        std::printf("one talk line laid out             %9.3f ms\n", line / 1000.0);
        std::printf("one-second tick, nothing due       %9.4f ms\n", idle / 1000.0);
        talk = nullptr;
        page = nullptr;
        scene = nullptr;
        QuestManager::destroyInstance();
        DailyDungeonSlot::destroyInstance();
    }
}
