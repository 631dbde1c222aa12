#include "world/WorldFixture.h"

#include "app/Gallery.h"

#include "engine/ResourceStats.h"

#include <set>

namespace {

using BattleGalleryTest = WorldFixture;

TEST_F(BattleGalleryTest, EveryMonsterEventAndAdventurerHasItsPictures) {
    std::vector<Gallery::Entry> entries;
    Gallery::addMonsters(entries);
    Gallery::addEvents(entries);
    Gallery::addAdventurers(entries);

    std::set<std::string> names;
    for (const Gallery::Entry& entry : entries) {
        EXPECT_TRUE(entry.node) << entry.name;
        EXPECT_GT(entry.node->getContentSize().width, 0.0f) << entry.name;
        names.insert(entry.name);
    }
    EXPECT_EQ(names.size(), entries.size());
    EXPECT_EQ(entries.size(), 28u * 2 + 8 + 3 * 2);
    for (const char* name : {"monster_100_room", "monster_892_thumbnail", "event_0", "event_7",
                             "adventurer_0_town", "adventurer_2_panel"})
        EXPECT_TRUE(names.count(name)) << name;
    EXPECT_EQ(Account::getInstance()->getGameState(), STATE_MAINFRAME);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

}  // namespace
