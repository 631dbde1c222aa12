// The battle's footer for every adventurer, with and without defence, also
// when the town left the adventurer's figure anchored and scaled for its own
// pages (the pub's side places, the gear page): the adventurer's panel stands
// centred between the two hand slots, and every badge it shows (hit points,
// defence, resistance, attack, magic, the stun marker) stands in view: on
// the screen and under no card of the row.
#include "battle/GameSceneFixture.h"

#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "cards/Character.h"

#include <string>

namespace {

constexpr int kMorenoCave = 12;

struct FooterCase {
    int adventurer;
    bool defence;
    eng::Vec2 townAnchor;  // what a town page left on the figure
    float townScale;
};

class BattleFooter : public GameSceneFixture {
protected:
    // Eight cards of the adventurer's deck, then the save into the account.
    RegionClass* prepare(const FooterCase& c) {
        exec("delete from TB_DECK");
        for (int i = 0; i < 8; ++i)
            exec("insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values (" +
                 std::to_string(200 + i) + ", 3, 1, " + std::to_string(c.adventurer) + ", " +
                 std::to_string(i % 2 ? 3000 : 4000) + ", " + std::to_string(i) + ", 0)");
        loadSave();
        Account::getInstance()->setSelectedCharacter(c.adventurer);
        RegionClass* hero = Account::getInstance()->getRegions()[static_cast<size_t>(c.adventurer)].get();
        if (c.defence) {
            hero->setDef(4);
            hero->setMrg(3);
        } else {
            hero->setGearHead(nullptr);
            hero->setGearShoulder(nullptr);
            hero->setGearBody(nullptr);
            hero->setDef(0);
            hero->setMrg(0);
        }
        hero->setAnchorPoint(c.townAnchor);
        hero->setScale(c.townScale);
        return hero;
    }
};

}  // namespace

TEST_F(BattleFooter, ThePanelIsCentredAndEveryBadgeIsInViewForEveryAdventurer) {
    const eng::Vec2 centre(0.5f, 0.5f), pub(0.5f, 0.0f), gearPage(0.0f, 0.0f);
    std::vector<FooterCase> cases;
    for (int adventurer = 0; adventurer < 3; ++adventurer)
        for (bool defence : {false, true}) cases.push_back({adventurer, defence, centre, 1.0f});
    cases.push_back({1, true, pub, 0.9f});
    cases.push_back({2, true, gearPage, 1.0f});
    cases.push_back({0, false, gearPage, 0.9f});
    const int badges[] = {CHARACTER_TAG_LABEL_HP,  CHARACTER_TAG_ICON_HP,   CHARACTER_TAG_LABEL_DEF,
                          CHARACTER_TAG_ICON_DEF,  CHARACTER_TAG_LABEL_MRG, CHARACTER_TAG_ICON_MRG,
                          CHARACTER_TAG_LABEL_ATK, CHARACTER_TAG_ICON_ATK,  CHARACTER_TAG_LABEL_MGC,
                          CHARACTER_TAG_ICON_MGC,  CHARACTER_TAG_STUN};
    for (const FooterCase& c : cases) {
        const std::string name = "adventurer " + std::to_string(c.adventurer) +
                                 (c.defence ? " with" : " without") + " defence, anchor " +
                                 std::to_string(c.townAnchor.x) + "," + std::to_string(c.townAnchor.y);
        RegionClass* hero = prepare(c);
        eng::RefPtr<Dungeon> d = dungeon(kMorenoCave);
        GameScene* g = openBattle(d.get(), 0);
        ASSERT_TRUE(g) << name;
        settle();
        RegionClass* p = g->getCurrentCharacter();
        ASSERT_EQ(p, hero) << name;
        p->takeEffect(0, 2, EFFECT_STUN);
        p->updateEffect();
        step(0.5);

        const eng::Rect panel = p->getWorldBoundingBox();
        const eng::Rect left = g->getChildByTag(GAMESCENE_TAG_HAND_LEFT)->getWorldBoundingBox();
        const eng::Rect right = g->getChildByTag(GAMESCENE_TAG_HAND_RIGHT)->getWorldBoundingBox();
        // The slots stand 2.5 units left of the middle, where the panel is.
        EXPECT_NEAR(panel.getMidX(), (left.getMidX() + right.getMidX()) / 2, 3.0f) << name;
        EXPECT_NEAR(panel.getMidY(), left.getMidY(), 1.0f) << name;
        EXPECT_LE(left.getMaxX(), panel.getMinX() + 3) << name;
        EXPECT_GE(right.getMinX(), panel.getMaxX() - 3) << name;

        std::vector<eng::Rect> row;
        const auto& deck = p->getDeck();
        for (size_t i = 0; i < std::min<size_t>(4, deck.size()); ++i)
            row.push_back(deck[i]->getWorldBoundingBox());
        ASSERT_EQ(row.size(), 4u) << name;
        int shown = 0;
        for (int tag : badges) {
            eng::Node* badge = p->getChildByTag(tag);
            if (!badge || !badge->isVisible()) continue;
            ++shown;
            const eng::Rect box = badge->getWorldBoundingBox();
            EXPECT_GE(box.getMinY(), 0.0f) << name << " badge " << tag;
            EXPECT_GE(box.getMinX(), 0.0f) << name << " badge " << tag;
            EXPECT_LE(box.getMaxX(), 1080.0f) << name << " badge " << tag;
            for (const eng::Rect& card : row)
                EXPECT_FALSE(card.intersectsRect(box)) << name << ": badge " << tag << " lies under a card";
        }
        // Hit points, attack or magic, the stun; defence and resistance when worn.
        EXPECT_GE(shown, c.defence ? 9 : 5) << name;
        screenshot("battle_footer_" + std::to_string(c.adventurer) + (c.defence ? "_defence" : "_plain") +
                   (c.townScale != 1.0f || c.townAnchor != centre ? "_from_town" : ""));
    }
}
