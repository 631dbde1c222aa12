#include <gtest/gtest.h>

#include "quests/Quest.h"
#include "world/Dungeon.h"
#include "world/Stage.h"

#include <string>
#include <vector>

// The map's marker and stage index rules on a list of quests: no engine, no
// database.

namespace {

eng::RefPtr<Quest> quest(int dungeon, QuestType type, int state) {
    return Quest::createQuest(1, 1, "q", "", "", -1, 0, dungeon, 0, state, type);
}

// Main quests need no picture; the sub and wanted markers are shown with
// their pictures in DungeonTest.
TEST(WorldRulesTest, MarkerAndIndexFollowTheFirstUnfinishedQuestOfTheDungeon) {
    const std::vector<eng::RefPtr<Quest>> quests = {
        quest(12, QUEST_MAIN, Quest::kComplete),  // finished: passed over
        quest(30, QUEST_MAIN, 0),
        nullptr,  // a quest that could not be built is passed over
    };
    ASSERT_TRUE(quests[0] && quests[1]);
    struct Case {
        int dungeon, daily;
        const char* marker;
        const char* prefix;
    } cases[] = {
        {12, -1, "", ""},
        {30, -1, "main.png", "M-"},
        {30, 30, "daily.png", "M-"},  // today's daily dungeon first; the index keeps the quest
        {99, 99, "daily.png", ""},
        {99, -1, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dungeon::getMarkerFile(c.dungeon, c.daily, quests), c.marker) << c.dungeon;
        EXPECT_EQ(Stage::getIndexPrefix(c.dungeon, quests), c.prefix) << c.dungeon;
    }
    EXPECT_EQ(Dungeon::getMarkerFile(30, -1, {}), "");
}

}  // namespace
