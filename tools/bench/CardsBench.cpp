// ./bench cards: what the battle and the town pay for the cards and gear:
// rebuilding a card face (the deck row rebuilds a card after every use),
// acquiring a gear (its rows and the bonus roll), opening packs, and the
// gallery's whole rendering. Against the game's seed data in a scratch
// directory. Prints figures only.
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"
#include "tools/bench/BenchSeedSave.h"

#include "app/Gallery.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameView.h"
#include "engine/HeadlessBackend.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = BenchClock::Clock;

}  // namespace

// Everything runs against one scratch save with a fixed seed, so the random draws start from the
// same state on each run. The timings on live objects come first, in a block of their own; then
// the save is closed and the gallery is timed as one whole run.
KG_BENCHMARK(cards, "card face rebuilds, gear acquisition, pack opening and the gallery, on the seed data") {
    BenchSeedSave save("cards", 11);
    {
        // The inner block makes the cards, gear and packs below go out of scope before closeSave()
        // takes down the database manager and director.
        DatabaseManager* db = DatabaseManager::getInstance();

        auto cards = db->selectAllOf<Card>(
            "select ID, NAME, PATH_IMG, TYPE, USING_CLASS from TB_CARD where TAKE=1", CARD_DEFINE);
        // The two faces are built by different methods, so the cards are split by type. Both lists
        // must be non-empty, because the loops below take k modulo their size.
        std::vector<eng::RefPtr<Card>> skills, others;
        for (auto& c : cards) (c->getCardType() == CARD_SKILL ? skills : others).push_back(c);
        size_t k = 0;
        // k walks the list and wraps: with 30 cards, the call at k = 30 is back at index 0. 2000
        // calls that take 50 ms in total print as 25 us.
        double full = BenchClock::perCall(2000, [&] { others[k++ % others.size()]->selfConstruct(); });
        k = 0;
        double skill =
            BenchClock::perCall(2000, [&] { skills[k++ % skills.size()]->selfConstructForSkill(); });
        k = 0;
        double slot = BenchClock::perCall(2000, [&] { cards[k++ % cards.size()]->selfConvertSlotSprite(); });
        double copy = BenchClock::perCall(2000, [&] { Card::createCard(cards[k++ % cards.size()].get()); });

        auto gear = db->selectAllOf<Gear>(
            "select ID, NAME, STAT, TYPE, TIER, USABLE, PATH, TAKE, ZORDER, ERASE_DEFAULT from TB_GEAR where "
            "TAKE=1",
            GEAR_DEFINE);
        k = 0;
        // One query per call, looked up by ID, so the figure is for loading a single gear rather
        // than a share of the bulk select above.
        double define = BenchClock::perCall(200, [&] {
            db->selectAllOf<Gear>(
                "select ID, NAME, STAT, TYPE, TIER, USABLE, PATH, TAKE, ZORDER, ERASE_DEFAULT from TB_GEAR "
                "where ID=?",
                {gear[k++ % gear.size()]->getRefID()}, GEAR_DEFINE);
        });
        k = 0;
        // Each call acquires a new copy, so the figure includes createGear() and the loaded list
        // stays as the source.
        double acquire = BenchClock::perCall(300, [&] {
            auto g = Gear::createGear(gear[k++ % gear.size()].get());
            g->acquire();
        });
        double panel =
            BenchClock::perCall(500, [&] { gear[k++ % gear.size()]->selfConstruct(GEAR_PANEL_CARD); });

        // The pack is created once outside the timing and the same object is opened 200 times.
        auto cardPack = CardPack::createCardPack(-1, 5005, PACK_ALL);
        double openCards = BenchClock::perCall(200, [&] { CardPack::openCardPack(cardPack.get()); });
        auto gearPack = GearPack::createGearPack(-1, 2);
        double openGear = BenchClock::perCall(200, [&] { GearPack::openGearPack(gearPack.get()); });

        std::printf("card full face (selfConstruct)     %9.1f us\n", full);
        std::printf("card skill face                    %9.1f us\n", skill);
        std::printf("card slot face                     %9.1f us\n", slot);
        std::printf("card copy with panel               %9.1f us\n", copy);
        std::printf("gear definition with its skills    %9.1f us\n", define);
        std::printf("gear acquisition (rows and roll)   %9.1f us\n", acquire);
        std::printf("gear card panel                    %9.1f us\n", panel);
        std::printf("card pack opening (all, 3 items)   %9.1f us\n", openCards);
        std::printf("gear pack opening (5 pieces)       %9.1f us\n", openGear);
    }
    // The gallery sets up its own account, database and director, so these must be gone before it
    // starts.
    save.closeSave();
    // The pictures go under the scratch directory, which the destructor of save removes, so they
    // are counted before the function ends.
    std::filesystem::path out = save.scratch() / "gallery";
    auto start = Clock::now();
    int code = Gallery::write(out.string());
    double gallery = BenchClock::msSince(start);
    int files = 0;
    // The comparison adds 1 for a .png and 0 for anything else; subdirectories are not entered.
    for (auto& f : std::filesystem::directory_iterator(out)) files += f.path().extension() == ".png";
    std::printf("gallery: %d pictures in %.0f ms (exit %d)\n", files, gallery, code);
}
