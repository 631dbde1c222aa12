#pragma once

// The bench of the town screens: the save bench (a first launch with the
// game's seed data, the account loaded from the file) and an empty scene
// standing in for the town, on which the screens and pop-ups open. Gear is
// given to the account as rows and the account reloaded, as the game would
// find it at launch.
#include "db/SaveFixture.h"

#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "gear/Gear.h"

#include "engine/Button.h"
#include "engine/Scene.h"

#include <string>
#include <vector>

class TownScreenTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        firstLaunch();
        // The starting save's spare shoulder piece is left out: each test gives the bag what it needs.
        exec("delete from TB_GEAR_INVENTORY where EQUIP_CHARACTER is null");
        loadAccount();
        scene = runScene(eng::Scene::create());
        stepFrames(1);
    }

    Account* account() { return Account::getInstance(); }
    RegionClass* adventurer(int index = 0) { return account()->getRegions().at(index).get(); }

    // Bag gear rows (no wearer) of the dictionary ids, with ids counting up from 5000.
    void giveBagGear(const std::vector<int>& refIDs) {
        for (int refID : refIDs) {
            exec("insert into TB_GEAR_INVENTORY(ID, GEAR_ID, EQUIP_CHARACTER, ACCOUNT_ID) values(" +
                 std::to_string(nextGearID++) + ", " + std::to_string(refID) + ", NULL, 'guest')");
        }
    }
    Account* reload() { return loadAccount(); }

    // The ids of the account's bag gear, in order.
    std::vector<int> bagIDs() {
        std::vector<int> ids;
        for (auto& gear : account()->getInventoryGears()) ids.push_back(gear->getID());
        return ids;
    }
    // The gear rows of the file as "id:wearer", in id order.
    std::vector<std::string> gearRows() {
        return rows(
            "select ID || ':' || ifnull(EQUIP_CHARACTER, 'bag') from TB_GEAR_INVENTORY where "
            "ACCOUNT_ID='guest' "
            "order by ID");
    }

    void tapNode(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        eng::Rect box = node->getWorldBoundingBox();
        tap(box.getMidX(), box.getMidY());
    }
    // Whether the inner node's box lies within the outer node's box (world space).
    static bool inside(const eng::Node* inner, const eng::Node* outer) {
        if (!inner || !outer) return false;
        eng::Rect a = inner->getWorldBoundingBox();
        eng::Rect b = outer->getWorldBoundingBox();
        return a.getMinX() >= b.getMinX() - 0.5f && a.getMaxX() <= b.getMaxX() + 0.5f &&
               a.getMinY() >= b.getMinY() - 0.5f && a.getMaxY() <= b.getMaxY() + 0.5f;
    }
    static bool overlap(const eng::Node* a, const eng::Node* b) {
        return a && b && a->getWorldBoundingBox().intersectsRect(b->getWorldBoundingBox());
    }

    eng::Scene* scene = nullptr;
    int nextGearID = 5000;
};
