// Where the seed data puts the dungeons on the map: no two that can stand on
// the map together cover each other. A pin is a round head (as wide as its
// picture, at the picture's top) over a point; two heads that overlap hide
// one dungeon under the other, and a tap on the covered part reaches only
// the one drawn on top.
#include "world/WorldFixture.h"

#include "world/MapLayer.h"

#include "engine/Sprite.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// What puts a dungeon on field map 0: the quest of a slot (by its type) or
// the daily rotation.
enum class Holder { MAIN, SIDE, WANTED, DAILY, TOWER };

struct Pin {
    Holder holder;
    int id;  // the dungeon (-1: the tower button)
    std::string picture;
    eng::Vec2 position;
};

// One slot shows one main quest, one side quest, one daily dungeon at a time
// (a main quest leaves the map when it is complete, before the next one is
// drawn); anything else may share the map: two posters, and a side quest or a
// poster that, once accepted, stays while the story goes on.
bool canStandTogether(const Pin& a, const Pin& b) {
    if (a.id == b.id) return false;
    if (a.holder == b.holder) return a.holder == Holder::WANTED;
    return true;
}

class DungeonPlaces : public WorldFixture {
protected:
    // The head of the pin: centre and radius, in map coordinates.
    struct Head {
        eng::Vec2 centre;
        float radius;
    };
    Head headOf(const Pin& pin) {
        eng::RefPtr<eng::Sprite> picture = eng::Sprite::create(pin.picture);
        EXPECT_TRUE(picture) << pin.picture;
        if (!picture) return {pin.position, 0.0f};
        const eng::Size size = picture->getContentSize();
        return {eng::Vec2(pin.position.x, pin.position.y + size.height / 2 - size.width / 2), size.width / 2};
    }
    std::vector<Pin> shownPins() {
        std::map<int, Pin> dungeons;  // every dungeon row, by id, its holder unknown yet
        for (const std::string& row : rows("select ID, PATH_IMG, POS_X, POS_Y from TB_DUNGEON")) {
            int id = 0, x = 0, y = 0;
            char path[128] = {0};
            EXPECT_EQ(std::sscanf(row.c_str(), "%d|%127[^|]|%d|%d", &id, path, &x, &y), 4) << row;
            dungeons[id] = {Holder::TOWER, id, std::string(path) + "default.png",
                            eng::Vec2(static_cast<float>(x), static_cast<float>(y))};
        }
        std::vector<Pin> pins;
        auto add = [&](Holder holder, int dungeon) {
            auto it = dungeons.find(dungeon);
            ASSERT_NE(it, dungeons.end()) << dungeon;
            Pin pin = it->second;
            pin.holder = holder;
            pins.push_back(pin);
        };
        // A quest leads only to the dungeons of field map 0; the daily one stands on it whatever its field.
        for (const std::string& row : rows("select q.TYPE, q.DUNGEON_ID from TB_QUEST q, TB_DUNGEON d where "
                                           "q.DUNGEON_ID=d.ID and d.FIELD_ID=0")) {
            int type = 0, dungeon = 0;
            EXPECT_EQ(std::sscanf(row.c_str(), "%d|%d", &type, &dungeon), 2) << row;
            add(type == QUEST_MAIN  ? Holder::MAIN
                : type == QUEST_SUB ? Holder::SIDE
                                    : Holder::WANTED,
                dungeon);
        }
        for (const std::string& row : rows("select distinct DUNGEON_ID from TB_DAILY_DUNGEON"))
            add(Holder::DAILY, std::stoi(row));
        pins.push_back(
            {Holder::TOWER, -1, MapLayer::TOWER_PICTURE, eng::Vec2(MapLayer::TOWER_X, MapLayer::TOWER_Y)});
        return pins;
    }
};

TEST_F(DungeonPlaces, NoTwoDungeonsThatCanStandTogetherCoverEachOther) {
    std::vector<Pin> pins = shownPins();
    ASSERT_GT(pins.size(), 20u);
    int pairs = 0;
    for (size_t i = 0; i < pins.size(); ++i) {
        for (size_t j = i + 1; j < pins.size(); ++j) {
            const Pin& a = pins[i];
            const Pin& b = pins[j];
            if (!canStandTogether(a, b)) continue;
            ++pairs;
            Head ha = headOf(a);
            Head hb = headOf(b);
            const float distance = std::hypot(ha.centre.x - hb.centre.x, ha.centre.y - hb.centre.y);
            EXPECT_GE(distance, ha.radius + hb.radius)
                << "dungeon " << a.id << " at (" << a.position.x << ", " << a.position.y << ") and dungeon "
                << b.id << " at (" << b.position.x << ", " << b.position.y << ")";
        }
    }
    EXPECT_GT(pairs, 0);
}

// The rule of who can stand together, on the cases that decide it.
TEST(DungeonPlacesRule, OneMainOneSideOneDailyTwoPosters) {
    auto pin = [](Holder holder, int id) { return Pin{holder, id, "", eng::Vec2()}; };
    EXPECT_FALSE(canStandTogether(pin(Holder::MAIN, 12), pin(Holder::MAIN, 19)));
    EXPECT_FALSE(canStandTogether(pin(Holder::SIDE, 120), pin(Holder::SIDE, 110)));
    EXPECT_FALSE(canStandTogether(pin(Holder::DAILY, 5000), pin(Holder::DAILY, 5001)));
    EXPECT_TRUE(canStandTogether(pin(Holder::WANTED, 16), pin(Holder::WANTED, 11)));
    EXPECT_TRUE(canStandTogether(pin(Holder::MAIN, 1002), pin(Holder::WANTED, 11)));
    EXPECT_TRUE(canStandTogether(pin(Holder::SIDE, 120), pin(Holder::DAILY, 5000)));
    EXPECT_TRUE(canStandTogether(pin(Holder::TOWER, -1), pin(Holder::MAIN, 1000)));
    EXPECT_FALSE(canStandTogether(pin(Holder::WANTED, 16), pin(Holder::SIDE, 16)));  // one button
}

}  // namespace
