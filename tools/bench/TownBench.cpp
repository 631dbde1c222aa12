// ./bench town: what the town hub costs: building it (cold, with no
// picture in the cache, after the loading scene's pictures, and warm), each
// frame of a page slide at the size a window on a 1080-pixel-high desktop
// draws (the frame's update and its drawing), laying out a deck page whose grid holds a hundred cards, and
// one drag-and-drop of a card between grid and deck with its save writes. Against the game's seed data in a
// scratch directory. Prints figures only.
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"

#include "app/LoadingScene.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "town/DeckSettingPage.h"
#include "town/MainFrame.h"
#include "town/PackTableLayer.h"

#include "engine/Director.h"
#include "engine/TextureCache.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// ./bench town: what the town hub costs on the saves a player has: a fresh
// one, the seasoned one, and the seasoned one ten and a hundred times over.
// On each: building it (cold, with no picture in the cache, after the loading
// scene's pictures, and warm), each frame of a page slide at the size a
// window on a 1080-pixel-high desktop draws (the frame's update and its
// drawing; the first visit to each page apart from later ones), the pub's
// pack table with the save's packs on it, laying out a deck page whose grid
// holds a hundred cards more, and one drag-and-drop of a card between grid
// and deck with its save writes. Then the pack table with 200 packs on the
// seasoned account, beside its own 5. Each figure beside its target; run it
// on one core (`taskset -c N ./bench town`) for the figures a phone's core
// gives. Prints figures only.
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"
#include "tools/bench/BenchSaves.h"

#include "app/LoadingScene.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "gear/CardPack.h"
#include "shop/Shop.h"
#include "town/MainFrame.h"
#include "town/PubPage.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessBackend.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FrameTimes {
    std::vector<double> ms;
    int draws = 0;  // pictures and boxes the last frame drew
    void add(double t) { ms.push_back(t); }
    double mean() const {
        double sum = 0;
        for (double t : ms) sum += t;
        return ms.empty() ? 0 : sum / static_cast<double>(ms.size());
    }
    double p99() const {
        if (ms.empty()) return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size()))) - 1];
    }
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// The pub's pack table opened as a touch opens it, its fade over, then
// `frames` frames of it at rest, each drawn.
FrameTimes packTableFrames(eng::Director* director, MainFrame* frame, int frames) {
    FrameTimes times;
    frame->jumpToMenu(MainFrame::TAG_MENU_PUB);
    for (int f = 0; f < 30; ++f) director->drawFrame(1.0f / 60);
    eng::Node* pub = frame->getChildByTag(MainFrame::TAG_PUB_PAGE);
    eng::Node* entrance = pub ? pub->getChildByTag(PubPage::TAG_CARDPACK_ENTRANCE) : nullptr;
    if (!entrance) return times;
    frame->getPubPage()->touchBegan(entrance->getParent()->convertToWorldSpace(entrance->getPosition()));
    for (int f = 0; f < 30; ++f) director->drawFrame(1.0f / 60);
    for (int f = 0; f < frames; ++f) {
        auto t0 = BenchClock::Clock::now();
        director->drawFrame(1.0f / 60);
        times.add(BenchClock::msSince(t0));
    }
    if (eng::Renderer* renderer = director->getRenderer()) times.draws = renderer->getDrawCount();
    // Closed again by its back button.
    if (eng::Node* table = frame->getPubPage()->getPackTable())
        if (eng::Node* back = table->getChildByTag(PackTableLayer::TAG_BACK))
            frame->getPubPage()->touchBegan(table->convertToWorldSpace(back->getPosition()));
    for (int f = 0; f < 30; ++f) director->drawFrame(1.0f / 60);
    return times;
}

void townOnSave(const benchSaves::Kind& kind, const std::string& dir, FrameTimes* fivePacks,
                FrameTimes* twoHundredPacks) {
    std::string error;
    if (!benchSaves::makeIn(dir, kind.scale, error)) {
        std::printf("town, %s: %s\n", kind.name, error.c_str());
        return;
    }
    eng::FileUtils::setWritablePath(dir);
    eng::SettingsStore::getInstance().reload();
    eng::Random::seed(23);
    auto backend = std::make_unique<eng::HeadlessBackend>(eng::Size(1080, 1920));
    {
        eng::Director* director = eng::Director::getInstance();
        const float windowScale = std::round(1080.0f * 0.92f * 1080.0f / 1920.0f) / 1080.0f;
        director->setRenderScale(windowScale);
        director->getTextureCache()->setPictureScale(windowScale);
        DatabaseManager* db = DatabaseManager::getInstance();
        Account* account = Account::getInstance();
        db->selectAccount(account);
        // As the loading scene does: the stored stock, then the restocks that are due.
        Shop::getInstance()->loadFromSave();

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
        // As the window draws: a picture still being decoded is left out of a
        // frame or two instead of the frame waiting for it.
        director->setWaitForPictures(false);
        director->getTextureCache()->setLoadersYield(true);
        auto* frame = scene->getChildByTag<MainFrame>(MainFrame::TAG);
        // Paced as the window paces its frames: the rest of each 1/60 s is
        // idle (the picture loaders run then, as they do for a player).
        auto frameOnce = [&]() {
            auto t0 = BenchClock::Clock::now();
            director->drawFrame(1.0f / 60);
            double ms = BenchClock::msSince(t0);
            if (ms < 1000.0 / 60)
                std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(1000.0 / 60 - ms));
            return ms;
        };
        // The second of the cross-fade that brings the town in, before a touch can reach it.
        for (int i = 0; i < 60; ++i) frameOnce();
        // The first round shows each page for the first time; the second is
        // every later visit.
        double slideTotal[2] = {0, 0}, slideWorst[2] = {0, 0};
        int slideFrames[2] = {0, 0};
        std::string firstVisits;  // the worst frame of each slide of the first round
        for (int round = 0; round < 2; ++round) {
            for (int menu : {MainFrame::TAG_MENU_SHOP, MainFrame::TAG_MENU_PUB, MainFrame::TAG_MENU_SETTING,
                             MainFrame::TAG_MENU_QUEST, MainFrame::TAG_MENU_MAP, MainFrame::TAG_MENU_PUB}) {
                eng::Node* icon = frame->getChildByTag(menu);
                frame->touchMenu(icon->getPosition());
                double worst = 0;
                for (int f = 0; f < 20; ++f) {
                    double ms = frameOnce();
                    slideTotal[round] += ms;
                    slideWorst[round] = std::max(slideWorst[round], ms);
                    worst = std::max(worst, ms);
                    ++slideFrames[round];
                }
                if (round == 0) {
                    char part[48];
                    std::snprintf(part, sizeof part, "%s%s %.1f", firstVisits.empty() ? "" : ", ",
                                  menu == MainFrame::TAG_MENU_SHOP      ? "shop"
                                  : menu == MainFrame::TAG_MENU_PUB     ? "pub"
                                  : menu == MainFrame::TAG_MENU_SETTING ? "deck"
                                  : menu == MainFrame::TAG_MENU_QUEST   ? "quest"
                                                                        : "map",
                                  worst);
                    firstVisits += part;
                }
            }
        }

        // A deck page whose grid holds a hundred cards more.
        eng::RefPtr<Card> weapon;
        for (const eng::RefPtr<Card>& card : account->getInventoryCards())
            if (!weapon && card->getRefID() >= 1000 && card->getRefID() < 2000) weapon = card;
        int added = 0;
        for (int i = 0; weapon && i < 100; ++i, ++added) {
            eng::RefPtr<Card> copy = Card::createCard(weapon.get());
            if (!copy) break;
            copy->setID(900000 + i);
            copy->selfConstruct();
            account->getInventoryCards().push_back(copy);
        }
        const int layouts = 20;
        start = BenchClock::Clock::now();
        for (int i = 0; i < layouts; ++i) frame->getDeckPage()->updateInventoryCard();
        double gridMs = BenchClock::msSince(start) / layouts;
        size_t listed = frame->getDeckPage()->listOf(DeckSettingPage::TAB_WEAPON)->size();
        for (int i = 0; i < added; ++i) account->getInventoryCards().pop_back();
        frame->getDeckPage()->updateInventoryCard();

        // Drops with their writes: a grid card into the deck and back, by touch.
        frame->jumpToMenu(MainFrame::TAG_MENU_SETTING);
        float deckY = static_cast<float>(frame->getDeckPage()->getDeckRowY());
        eng::Vec2 grid = DeckSettingPage::gridPosition(0, frame->getDeckPage()->getInventoryRowY());
        double dropMs = 0, dropWorst = 0;
        const int drops = 100;
        for (int i = 0; i < drops; ++i) {
            bool toDeck = i % 2 == 0;
            eng::Vec2 from = toDeck ? grid : eng::Vec2(DeckSettingPage::deckCardX(0), deckY);
            eng::Vec2 to = toDeck ? eng::Vec2(540, deckY) : eng::Vec2(540, 900);
            frame->getDeckPage()->touchBegan(from);
            frame->getDeckPage()->touchMoved(to);
            auto t0 = BenchClock::Clock::now();
            frame->getDeckPage()->touchEnded(to);
            double ms = BenchClock::msSince(t0);
            dropMs += ms;
            dropWorst = std::max(dropWorst, ms);
            for (int f = 0; f < 25; ++f) director->updateFrame(1.0f / 60);  // the cards settle
        }
        dropMs /= drops;

        size_t packs = account->getCardPacks().size() + account->getGearPacks().size();
        FrameTimes table = packTableFrames(director, frame, 120);
        if (kind.scale == 1 && fivePacks) *fivePacks = table;
        // The seasoned account with 200 packs on its table (in memory only).
        if (kind.scale == 1 && twoHundredPacks) {
            for (int i = 0; account->getCardPacks().size() + account->getGearPacks().size() < 200; ++i)
                if (eng::RefPtr<CardPack> pack =
                        CardPack::createCardPack(990000 + i, 5000 + i % 3, static_cast<PackType>(i % 3)))
                    account->getCardPacks().push_back(pack);
            *twoHundredPacks = packTableFrames(director, frame, 120);
        }

        std::printf("town, %s save (%zu cards, %zu packs, %zu quests):\n", kind.name,
                    account->getInventoryCards().size(), packs, account->getQuests().size());
        std::printf(
            "  hub built cold %.1f ms (no picture cached yet), after the loading scene's %zu pictures %.1f "
            "ms, "
            "warm %.1f ms (target < 150)\n",
            coldMs, preload.size(), afterLoadingMs, warmMs);
        for (int round = 0; round < 2; ++round)
            std::printf(
                "  page slides at %.0f%% size, %s: %.2f ms a frame on average, worst %.2f ms over %d frames "
                "(target < 8)\n",
                windowScale * 100, round == 0 ? "each page shown for the first time" : "later visits",
                slideTotal[round] / slideFrames[round], slideWorst[round], slideFrames[round]);
        std::printf("  first visits, the worst frame of each slide (ms): %s\n", firstVisits.c_str());
        std::printf(
            "  pack table with its %zu packs: %.2f ms a frame, p99 %.2f, worst %.2f, %d draws (target < 6)\n",
            packs, table.mean(), table.p99(), table.worst(), table.draws);
        std::printf("  deck page laid out with %zu weapons listed: %.2f ms\n", listed, gridMs);
        std::printf("  one drop between grid and deck with its writes: %.3f ms, worst %.3f ms (target < 1)\n",
                    dropMs, dropWorst);
    }
    Account::destroyInstance();
    DatabaseManager::destroyInstance();
    backend.reset();
}

}  // namespace

KG_BENCHMARK(town,
             "the hub on fresh, seasoned, 10x and 100x saves: built, page slides, pack table, grid, drop") {
    eng::Runtime::startLibraries();
    eng::FileUtils::setResourceRoot(KG_BENCH_RES_DIR);
    eng::Log::setEchoToStderr(false);
    const std::string base = (std::filesystem::temp_directory_path() / "kestrelgate-bench-town").string();
    // Each save in a process of its own, so that each town starts as cold
    // as a launch's (no picture, glyph or text of another run cached).
    for (const benchSaves::Kind& kind : benchSaves::kinds()) {
        std::fflush(stdout);
        pid_t child = fork();
        if (child == 0) {
            FrameTimes five, twoHundred;
            townOnSave(kind, base + "/" + std::to_string(kind.scale), &five, &twoHundred);
            if (!five.ms.empty() && !twoHundred.ms.empty())
                std::printf(
                    "  pack table: 5 packs %.2f ms a frame (worst %.2f), 200 packs %.2f ms (worst %.2f): "
                    "%.2fx "
                    "(target: worst under 6 ms, within 1.5x of 5 packs)\n",
                    five.mean(), five.worst(), twoHundred.mean(), twoHundred.worst(),
                    twoHundred.worst() / five.worst());
            std::fflush(stdout);
            _exit(0);
        }
        int status = 0;
        if (child > 0) waitpid(child, &status, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    eng::Runtime::stopLibraries();
}
