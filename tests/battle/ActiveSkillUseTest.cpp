/*
 * Runs active skills in a live battle scene and checks what they leave behind: hit points, effect
 * pictures, the order of the card row and whether the room is cleared. Each test opens the same
 * dungeon with a six-card deck, puts a monster or picks an event, and walks into it before the
 * skill is used, since the skill acts on the room's current occupant. Most tests call the use
 * directly; the last one reaches it by taps through the gear layer and the detail view.
 */
#include "battle/GameSceneFixture.h"

#include "battle/ActiveSkillUse.h"
#include "gear/Gear.h"
#include "gear/SkillActive.h"
#include "town/DetailLayer.h"
#include "town/DetailSprite.h"

#include "engine/Texture.h"

#include <string>
#include <vector>

namespace {

class ActiveSkillUseTest : public GameSceneFlowFixture {
protected:
    GameScene* open() {
        giveDeck({1000, 2000, 3002, 4000, 1001, 2003});
        moreno_ = dungeon(12);
        // A dungeon that fails to load gives null here, which stops each test at its first
        // assertion.
        return moreno_ ? openBattle(moreno_.get(), 0) : nullptr;
    }
    // The pictures the scene shows as battle effects right now.
    static std::vector<std::string> effects(GameScene* g) {
        std::vector<std::string> out;
        // Draw order 15 is what marks an effect; children there that are no sprite, or have no
        // texture, are passed over.
        for (const auto& child : g->getChildren())
            if (child->getLocalZOrder() == 15)
                if (auto* s = dynamic_cast<eng::Sprite*>(child.get()))
                    if (s->getTexture()) out.push_back(s->getTexture()->getPath());
        return out;
    }
    eng::RefPtr<Dungeon> moreno_;
};

// One row of the table. The name also becomes the test's suffix, so it must be unique and hold
// only letters, digits or underscores.
struct SkillCase {
    const char* name;
    Active_type type;
    int stat;
    // Wanted totals, not base values.
    int monsterDef, monsterMrg;
    int monsterLoss;  // hit points the monster loses
    int playerGain;   // hit points the adventurer gets back (from 10)
    const char* picture;
};

class ActiveSkills : public ActiveSkillUseTest, public ::testing::WithParamInterface<SkillCase> {};

}  // namespace

TEST_P(ActiveSkills, OnTheMonsterOrTheAdventurerWithTheirPicture) {
    const SkillCase& c = GetParam();
    GameScene* g = open();
    ASSERT_TRUE(g);
    eng::RefPtr<Monster> m = stageMonster(g, 0);
    ASSERT_TRUE(m);
    // Shifts the base by the gap between the wanted and the present total, so whatever else adds
    // to the total is cancelled out. With base 2, total 4 and 3 wanted, the base becomes 2 + 3 - 4
    // = 1 and the total 3.
    m->setDef(m->getDef() + c.monsterDef - m->getTotalDef());
    m->setMrg(m->getMrg() + c.monsterMrg - m->getTotalMrg());
    m->setBaseHp(100);
    m->setHp(100);
    walkInto(g, m);
    // Set low to leave room for healing: the heal of 7 must end at 17, the damage skills at 10.
    g->getCurrentCharacter()->setHp(10);
    eng::RefPtr<SkillActive> skill = SkillActive::create(1, 1, c.name, c.stat, 15, 15, c.type);
    EXPECT_TRUE(ActiveSkillUse::use(skill.get(), g));
    EXPECT_EQ(m->getHp(), 100 - c.monsterLoss);
    EXPECT_EQ(g->getCurrentCharacter()->getHp(), 10 + c.playerGain);
    // Comparing the whole list also fails on a second picture.
    EXPECT_EQ(effects(g), std::vector<std::string>{c.picture});
}

INSTANTIATE_TEST_SUITE_P(
    Skills, ActiveSkills,
    ::testing::Values(SkillCase{"Physical", ACTIVE_PHYSICAL, 8, 3, 0, 5, 0, "ui/battle_effect/normal.png"},
                      SkillCase{"Magical", ACTIVE_MAGICAL, 8, 3, 2, 6, 0, "ui/battle_effect/normal.png"},
                      SkillCase{"PierceIgnoresDefence", ACTIVE_PIERCE, 5, 9, 0, 5, 0,
                                "ui/battle_effect/normal.png"},
                      SkillCase{"Heal", ACTIVE_HEAL, 7, 0, 0, 0, 7, "skill/first_aid.png"}),
    [](const ::testing::TestParamInfo<SkillCase>& test) { return std::string(test.param.name); });

TEST_F(ActiveSkillUseTest, AgainstAnEventADamageSkillIsSpentForNothing) {
    GameScene* g = open();
    ASSERT_TRUE(g);
    walkInto(g, roomEvent(g, 4));
    eng::RefPtr<SkillActive> skill = SkillActive::create(1, 1, "strike", 9, 15, 15, ACTIVE_PHYSICAL);
    EXPECT_FALSE(ActiveSkillUse::use(skill.get(), g));
    EXPECT_TRUE(effects(g).empty());
    EXPECT_FALSE(g->getCurrentDungeonClass()->isClear());
}

TEST_F(ActiveSkillUseTest, TheShuffleLaysTheRowOutAgainstTheRoom) {
    GameScene* g = open();
    ASSERT_TRUE(g);
    walkInto(g, roomEvent(g, 4));  // only the key can be picked against the chest
    RegionClass* player = g->getCurrentCharacter();
    std::vector<Card*> before;
    for (const auto& c : player->getDeck()) before.push_back(c.get());
    eng::RefPtr<SkillActive> shuffle = SkillActive::create(1, 1, "shuffle", 0, 15, 15, ACTIVE_SHUFFLE);
    bool changed = false;
    // A shuffle can give back the order it began with, so up to five are tried, each compared with
    // the first order.
    for (int tries = 0; tries < 5 && !changed; ++tries) {
        EXPECT_TRUE(ActiveSkillUse::use(shuffle.get(), g));
        std::vector<Card*> after;
        for (const auto& c : player->getDeck()) after.push_back(c.get());
        changed = after != before;
    }
    EXPECT_TRUE(changed);
    step(0.5);
    for (size_t i = 0; i < player->getDeck().size(); ++i) {
        Card* c = player->getDeck()[i].get();
        EXPECT_EQ(c->getPosition(), rowPlace(static_cast<int>(i))) << i;
        // Only the first four cards form the row; if the key lands at index 4 or 5, no card may be
        // raised.
        bool pickable = i < 4 && c->getRefID() == 3002;
        EXPECT_EQ(c->getLocalZOrder() > 2, pickable) << i;
    }
}

TEST_F(ActiveSkillUseTest, AKillingSkillPaysTheRoomAfterAPause) {
    GameScene* g = open();
    ASSERT_TRUE(g);
    eng::RefPtr<Monster> m = stageMonster(g, 1);
    walkInto(g, m);
    eng::RefPtr<SkillActive> skill = SkillActive::create(1, 1, "strike", 9999, 15, 15, ACTIVE_PIERCE);
    ActiveSkillUse::use(skill.get(), g);
    EXPECT_TRUE(m->isDead());
    // The two steps bracket the pause: still occupied after 20 frames, empty after 30.
    stepFrames(20);
    EXPECT_EQ(g->getCurrentDungeonClass(), m.get());  // 0.4 s later, not before
    stepFrames(10);
    EXPECT_EQ(g->getCurrentDungeonClass(), nullptr);
}

// From the gear layer to the detail view's "Use": the charged skill of a
// worn gear strikes the room's monster and the charge starts over.
TEST_F(ActiveSkillUseTest, AChargedSkillIsUsedFromTheGearsDetailView) {
    GameScene* g = open();
    ASSERT_TRUE(g);
    RegionClass* player = g->getCurrentCharacter();
    Gear* head = player->getGearHead();
    ASSERT_TRUE(head);
    eng::RefPtr<SkillActive> skill = SkillActive::create(5, 1, "strike", 6, 15, 15, ACTIVE_PIERCE);
    head->setTurnSkill(skill);
    eng::RefPtr<Monster> m = stageMonster(g, 0);
    m->setBaseHp(50);
    m->setHp(50);
    walkInto(g, m);
    tap(540, 150);  // the adventurer: the gear layer
    step(0.5);
    eng::Node* layer = g->getChildByTag(GAMESCENE_TAG_GEAR_LAYER);
    ASSERT_TRUE(layer);
    // The gear's position is relative to its parent, while a tap needs world coordinates.
    eng::Vec2 at = head->getParent()->convertToWorldSpace(head->getPosition());
    tap(at.x, at.y);
    step(0.5);
    auto* detail = g->getChildByTag<DetailLayer>(GAMESCENE_TAG_DETAIL);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->getFace() && detail->getFace()->getUseButton());
    eng::Button* use = detail->getFace()->getUseButton();
    eng::Vec2 button = use->getParent()->convertToWorldSpace(use->getPosition());
    tap(button.x, button.y);
    step(0.6);
    // Piercing damage ignores defence, so 50 - 6 = 44 whatever the monster's own stats.
    EXPECT_EQ(m->getHp(), 44);
    EXPECT_EQ(skill->getTurn(), 0);
    EXPECT_FALSE(g->getChildByTag(GAMESCENE_TAG_DETAIL));
}
