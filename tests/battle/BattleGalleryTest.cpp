/*
 * Fills lists of gallery entries through the Gallery add functions and inspects the nodes they
 * carry. One test checks that the set is complete, uniquely named and loaded without a resource
 * failure; the other measures stat labels against their boxes, first as built and then with larger
 * numbers.
 */
#include "world/WorldFixture.h"

#include "app/Gallery.h"

#include "cards/Character.h"

#include "engine/ResourceStats.h"

#include <set>

namespace {

using BattleGalleryTest = WorldFixture;

TEST_F(BattleGalleryTest, EveryMonsterEventAndAdventurerHasItsPictures) {
    std::vector<Gallery::Entry> entries;
    Gallery::addMonsters(entries);
    Gallery::addEvents(entries);
    Gallery::addAdventurers(entries);

    // A set drops repeats, so its size falls below the entry count as soon as two entries share a
    // name.
    std::set<std::string> names;
    for (const Gallery::Entry& entry : entries) {
        EXPECT_TRUE(entry.node) << entry.name;
        EXPECT_GT(entry.node->getContentSize().width, 0.0f) << entry.name;
        names.insert(entry.name);
    }
    EXPECT_EQ(names.size(), entries.size());
    // 56 + 8 + 6 = 70 entries: monsters and adventurers come in two forms each, events in one. A
    // change in the game data that adds one of them has to change this sum.
    EXPECT_EQ(entries.size(), 28u * 2 + 8 + 3 * 2);
    for (const char* name : {"monster_100_room", "monster_892_thumbnail", "event_0", "event_7",
                             "adventurer_0_town", "adventurer_2_panel"})
        EXPECT_TRUE(names.count(name)) << name;
    // Building the entries must leave the account in the town state, whatever state the battle
    // forms were built in.
    EXPECT_EQ(Account::getInstance()->getGameState(), STATE_MAINFRAME);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

// Every stat number of every monster room and adventurer panel of the gallery
// stays inside its box, also with three-digit values.
TEST_F(BattleGalleryTest, EveryStatNumberStaysInsideItsBox) {
    std::vector<Gallery::Entry> entries;
    Gallery::addMonsters(entries);
    Gallery::addAdventurers(entries);
    // Each number with the boxes that may hold it; which one does is decided by visibility at the
    // time of the check.
    const struct {
        int label;
        std::vector<int> areas;
    } rows[] = {
        {CHARACTER_TAG_LABEL_HP,
         {CHARACTER_TAG_TOP_AREA_1, CHARACTER_TAG_TOP_AREA_2, CHARACTER_TAG_TOP_AREA_3}},
        {CHARACTER_TAG_LABEL_DEF,
         {CHARACTER_TAG_TOP_AREA_1, CHARACTER_TAG_TOP_AREA_2, CHARACTER_TAG_TOP_AREA_3}},
        {CHARACTER_TAG_LABEL_MRG,
         {CHARACTER_TAG_TOP_AREA_1, CHARACTER_TAG_TOP_AREA_2, CHARACTER_TAG_TOP_AREA_3}},
        {CHARACTER_TAG_LABEL_ATK, {CHARACTER_TAG_BOT_AREA_1, CHARACTER_TAG_BOT_AREA_2}},
        {CHARACTER_TAG_LABEL_MGC, {CHARACTER_TAG_BOT_AREA_1, CHARACTER_TAG_BOT_AREA_2}},
    };
    // Returns how many numbers were measured. A hidden or absent label is skipped, but a visible
    // label with no visible box is a failure and is not counted.
    auto check = [&rows](eng::Node* owner, const std::string& name) -> int {
        int checked = 0;
        for (const auto& row : rows) {
            eng::Node* label = owner->getChildByTag(row.label);
            if (!label || !label->isVisible()) continue;
            eng::Node* area = nullptr;
            // The loop runs to the end, so the last visible box wins: with areas 1 and 3 shown,
            // area 3 is measured.
            for (int tag : row.areas)
                if (eng::Node* a = owner->getChildByTag(tag); a && a->isVisible()) area = a;
            if (!area) {
                ADD_FAILURE() << name << ": no box shown for the number " << row.label;
                continue;
            }
            // Label and box are children of the same owner, so their bounding boxes share one
            // coordinate space and compare directly.
            const eng::Rect box = area->getBoundingBox();
            const eng::Rect number = label->getBoundingBox();
            EXPECT_GE(number.getMinX(), box.getMinX()) << name << " " << row.label;
            EXPECT_LE(number.getMaxX(), box.getMaxX()) << name << " " << row.label;
            EXPECT_GE(number.getMinY(), box.getMinY()) << name << " " << row.label;
            EXPECT_LE(number.getMaxY(), box.getMaxY()) << name << " " << row.label;
            ++checked;
        }
        return checked;
    };
    int checked = 0;
    for (const Gallery::Entry& entry : entries) {
        // Thumbnails and town forms are left out; only names with "_room" or "_panel" go on to be
        // measured.
        const bool shown =
            entry.name.find("_room") != std::string::npos || entry.name.find("_panel") != std::string::npos;
        auto* fighter = dynamic_cast<Character*>(entry.node.get());
        if (!shown || !fighter) continue;
        checked += check(entry.node.get(), entry.name);
        fighter->setHp(999);
        fighter->setAtk(123);
        fighter->setDef(456);
        // Has to come between the setters and the second check, so that the labels are measured
        // with the new values.
        fighter->updateInformation();
        checked += check(entry.node.get(), entry.name + " (three digits)");
    }
    EXPECT_GT(checked, 0);  // the gallery really had numbers to look at
}

}  // namespace
