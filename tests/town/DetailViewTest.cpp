/*
 * Puts cards and gear through the detail view and checks the text, icon places, buttons and scales
 * that come out. A test takes an item from a dictionary table or from the account, adjusts it
 * where needed and passes it to open(), which shows the pop-up in the fixture's scene and lets
 * time pass before it is measured. Where the pop-up adds nothing, DetailSprite::create builds the
 * face alone. The game state sits in the shared account and decides which buttons exist, so a test
 * that leaves the town puts STATE_MAINFRAME back.
 */
#include "town/TownScreenFixture.h"

#include "town/DetailLayer.h"
#include "town/DetailSprite.h"
#include "town/DisassemblyLayer.h"
#include "town/LevelUpLayer.h"

#include "cards/Handable.h"
#include "gear/PassiveStat.h"
#include "gear/SkillActive.h"

#include "engine/Label.h"
#include "engine/ResourceStats.h"

#include <string>

// The detail faces and the detail pop-up: every kind of item, its action
// buttons by game state, and the disassembly it leads to.

namespace {

// The body text starts with these 13 spaces, which is why the lengths compared below are written
// as 13 + n. They stand at the front of the text alone: the second line of a two-line body follows
// its newline directly.
const std::string kIndent(13, ' ');

std::string indented(const char* text) {
    std::string out = kIndent;
    out.append(text);
    return out;
}

class DetailViewTest : public TownScreenTest {
protected:
    eng::RefPtr<Card> dictionaryCard(int refID) {
        auto found =
            db()->selectAs<Card>("select * from TB_CARD where ID=" + std::to_string(refID), CARD_DEFINE);
        // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that
        // returns a value. The caller gets null after a failed query and has to stop by itself.
        EXPECT_TRUE(found) << refID;
        return found ? found->front() : nullptr;
    }
    eng::RefPtr<Gear> dictionaryGear(int refID) {
        auto found =
            db()->selectAs<Gear>("select * from TB_GEAR where ID=" + std::to_string(refID), GEAR_DEFINE);
        EXPECT_TRUE(found) << refID;
        return found ? found->front() : nullptr;
    }
    // A weapon card of the seed with chosen hand values and damage.
    eng::RefPtr<Card> weapon(int phy, int mgc, int damage, HandableType type = HAND_WEAPON, int id = 77) {
        // The dictionary row supplies name and picture, while the hand values and the type come
        // from the Handable set below. A shield starts from its own row, 1003.
        eng::RefPtr<Card> card = dictionaryCard(type == HAND_SHIELD ? 1003 : 1000);
        if (!card) return nullptr;
        card->setID(id);
        // A weapon card carries its damage in its count: 0 is an intact weapon, 6 one that has
        // lost six points.
        card->setCount(damage);
        card->setLevel(1);
        card->setHandable(Handable::create(phy, mgc, type));
        return card;
    }
    DetailLayer* open(CustomSprite* item, int kind) {
        DetailLayer* layer = DetailLayer::showOn(scene, item, kind);
        EXPECT_NE(layer, nullptr);
        // The pop-up is given 0.35 seconds, so positions and boxes are read after that time and
        // not in the frame that created it. In the calls below kind is 0 for a card and 1 for a
        // gear.
        step(0.35);
        return layer;
    }
    // Looks the pop-up up by its tag at the moment of the call. Comparing the result with an
    // earlier pointer tells "still the same one open" from "closed", which gives null.
    DetailLayer* shown() const { return scene->getChildByTag<DetailLayer>(DetailLayer::TOWN_TAG); }
    // Text inside its face, the name clear of the body, nothing missing.
    void expectLaidOut(DetailLayer* layer, const std::string& what) {
        // A fatal check here ends this helper and not the calling test, which goes on with its
        // next statement.
        ASSERT_NE(layer, nullptr) << what;
        DetailSprite* face = layer->getFace();
        ASSERT_NE(face, nullptr) << what;
        EXPECT_TRUE(inside(face->getNameLabel(), face)) << what;
        // A face may have no body label, and then the name is the one text to place.
        if (face->getBodyLabel()) {
            EXPECT_TRUE(inside(face->getBodyLabel(), face))
                << what << ": " << face->getBodyLabel()->getString();
            EXPECT_FALSE(overlap(face->getBodyLabel(), face->getNameLabel())) << what;
        }
        if (layer->getActionButton()) {
            // Side by side: at most the rounded corners of their pictures touch.
            eng::Rect a = layer->getActionButton()->getWorldBoundingBox();
            eng::Rect c = layer->getCloseButton()->getWorldBoundingBox();
            // Close is the left button and the action the right one, so this difference is how far
            // they overlap. A gap between them makes it negative and passes.
            EXPECT_LT(c.getMaxX() - a.getMinX(), 4.0f) << what;
        }
        EXPECT_FALSE(overlap(layer->getCloseButton(), face)) << what;
    }
};

TEST_F(DetailViewTest, WeaponLinesShowTheirDamageAndTheBadgeOnlyWhenDamaged) {
    auto worn = weapon(5, 3, 6);
    DetailLayer* layer = open(worn.get(), 0);
    DetailSprite* face = layer->getFace();
    ASSERT_NE(face, nullptr);
    // Damage 6 is taken from the attack first, all 5 of it, and the remaining 1 from the magic
    // attack, hence (-5) and (-1). The two lines are 14 and 16 characters with their newlines,
    // together the 30 after the indent; whatever follows in the body is not compared.
    EXPECT_EQ(face->getBodyLabel()->getString().substr(0, 13 + 30),
              indented("Attack +5(-5)\nM.Attack +3(-1)\n"));
    ASSERT_NE(face->getDamageIcon(), nullptr);
    // Icons hang from the top of the body, which depends on the size of the face. A hand line is
    // 40 high, so the throw icon sits at top - 80 under two lines, at top - 40 under a shield's
    // one, and at top itself for food.
    const float top = DetailSprite::bodyTop(face->getContentSize());
    EXPECT_EQ(face->getDamageIcon()->getPosition(),
              DetailSprite::damageBadgePosition(face->getContentSize().width));
    EXPECT_EQ(face->getHandIcon()->getPosition(), eng::Vec2(25, top));
    EXPECT_EQ(face->getThrowIcon()->getPosition(), eng::Vec2(25, top - 80));  // below two hand lines
    expectLaidOut(layer, "worn weapon");
    screenshot("town_detail_weapon");
    layer->removeFromParent();

    auto intact = weapon(5, 3, 0);
    layer = open(intact.get(), 0);
    // Without damage the brackets disappear, which leaves 10 + 12 = 22 characters for the same two
    // lines.
    EXPECT_EQ(layer->getFace()->getBodyLabel()->getString().substr(0, 13 + 22),
              indented("Attack +5\nM.Attack +3\n"));
    EXPECT_EQ(layer->getFace()->getDamageIcon(), nullptr);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(DetailViewTest, ShieldAndFoodPlaceTheirIconsByTheirHandLines) {
    // The magic value is 0 and gives no line, so the shield has a single hand line, and its
    // physical value reads as Defense instead of Attack.
    auto shield = weapon(4, 0, 0, HAND_SHIELD);
    DetailLayer* layer = open(shield.get(), 0);
    DetailSprite* face = layer->getFace();
    ASSERT_NE(face->getThrowIcon(), nullptr);
    const float top = DetailSprite::bodyTop(face->getContentSize());
    EXPECT_EQ(face->getThrowIcon()->getPosition(), eng::Vec2(25, top - 40));  // below one hand line
    EXPECT_EQ(face->getThrowIcon()->getAnchorPoint(), eng::Vec2(0, 1));
    // Position 0 means the body begins with this line; finding it further down would fail.
    EXPECT_EQ(face->getBodyLabel()->getString().find(indented("Defense +4\n")), 0u);
    expectLaidOut(layer, "shield");
    screenshot("town_detail_shield");
    layer->removeFromParent();

    auto food = dictionaryCard(4000);
    // Both values are 0, so the healing line is left out as well as the hand icon, and the throw
    // icon moves up to the top of the body.
    food->setHandable(Handable::create(0, 0, HAND_HEAL));
    food->setID(12);
    layer = open(food.get(), 0);
    // Until this assignment face still points into the shield's pop-up, which has been removed.
    face = layer->getFace();
    EXPECT_EQ(face->getHandIcon(), nullptr);
    EXPECT_EQ(face->getThrowIcon()->getPosition(), eng::Vec2(25, top));
    EXPECT_EQ(face->getBodyLabel()->getString().find("HP +"), std::string::npos);
    EXPECT_EQ(layer->getActionButton(), nullptr);  // only weapon cards are repaired
    expectLaidOut(layer, "food");
    screenshot("town_detail_food");
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(DetailViewTest, EverySeedCardAndGearHasAFaceInsideItsPanel) {
    // The pop-up is removed at the end of a pass so that the next face is measured alone. The ID
    // goes into the failure text, since the checks themselves look the same for every item.
    for (int refID : {1000, 1003, 2000, 2001, 2054, 2103, 3000, 3003, 4000, 4003}) {
        auto card = dictionaryCard(refID);
        ASSERT_TRUE(card);
        card->setLevel(3);
        DetailLayer* layer = open(card.get(), 0);
        expectLaidOut(layer, "card " + std::to_string(refID));
        if (refID == 2054) screenshot("town_detail_skill");
        if (refID == 3000) screenshot("town_detail_tool");
        layer->removeFromParent();
    }
    for (int refID : {0, 9, 13, 17, 18, 24, 100}) {
        auto gear = dictionaryGear(refID);
        ASSERT_TRUE(gear);
        DetailLayer* layer = open(gear.get(), 1);
        expectLaidOut(layer, "gear " + std::to_string(refID));
        if (refID == 24) screenshot("town_detail_gear_offered");
        layer->removeFromParent();
    }
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(DetailViewTest, EveryDetailIsReadAtFourFifthsOfItsSizeOrMore) {
    // Every card at its first and a high level, every gear offered and owned
    // with the longest bonuses it can roll (three of them).
    auto legible = [this](DetailSprite* face, const std::string& what) {
        // Being fatal inside a lambda, this leaves the lambda alone, and the loops below go on to
        // the next item.
        ASSERT_NE(face, nullptr) << what;
        // Either the label or the whole face may be shrunk, so the two scales are multiplied: 0.9
        // on both gives 0.81 and passes, 0.85 on a face at 0.9 gives 0.765 and fails.
        EXPECT_GE(face->getNameLabel()->getScale() * face->getScale(), 0.8f) << what;
        eng::Label* body = face->getBodyLabel();
        if (!body) return;
        EXPECT_GE(body->getScale() * face->getScale(), 0.8f) << what << ":\n" << body->getString();
        EXPECT_TRUE(inside(body, face)) << what;
    };
    auto cards = db()->selectAllOf<Card>("select * from TB_CARD", CARD_DEFINE);
    auto gear = db()->selectAllOf<Gear>("select * from TB_GEAR", GEAR_DEFINE);
    // Guards the loops below, which would pass without checking a thing if the tables came back
    // empty.
    ASSERT_GT(cards.size() + gear.size(), 100u);
    for (auto& card : cards)
        for (int level : {1, 10}) {
            // The level is set before the face is created, as a new face is built for every level.
            card->setLevel(level);
            eng::RefPtr<DetailSprite> face = DetailSprite::create(card.get(), DetailSprite::KIND_CARD);
            scene->addChild(face);
            legible(face.get(),
                    "card " + std::to_string(card->getRefID()) + " level " + std::to_string(level));
            face->removeFromParent();
        }
    for (auto& item : gear) {
        eng::RefPtr<DetailSprite> offered = DetailSprite::create(item.get(), DetailSprite::KIND_GEAR);
        scene->addChild(offered);
        legible(offered.get(), "gear " + std::to_string(item->getRefID()));
        offered->removeFromParent();
        // The dictionary gear stands for an offer; an owned one is made from it, with an ID and
        // bonuses of its own, and may need more text.
        eng::RefPtr<Gear> owned = Gear::createGear(item.get());
        owned->setID(900);
        // The three bonuses carry the gear's ID, 900, and differ in n, from 0 to 2.
        for (int n = 0; n < 3; ++n)
            owned->addPassiveStat(PassiveStat::create(900, n, 5, SELECT_ALL, 999, 1, 999));
        eng::RefPtr<DetailSprite> face = DetailSprite::create(owned.get(), DetailSprite::KIND_GEAR);
        scene->addChild(face);
        legible(face.get(), "owned gear " + std::to_string(item->getRefID()));
        face->removeFromParent();
    }

    // The level-up view shows its two faces whole, one above the other, over its buttons.
    Card* skill = nullptr;
    // The loop does not stop at a match, so the last skill card of the inventory is the one used.
    for (auto& card : account()->getInventoryCards())
        if (card->getCardType() == CARD_SKILL) skill = card.get();
    ASSERT_NE(skill, nullptr);
    eng::RefPtr<LevelUpLayer> view = LevelUpLayer::create(skill, 0);
    ASSERT_TRUE(view);
    scene->addChild(view);
    legible(view->getBeforeFace(), "level-up before");
    legible(view->getAfterFace(), "level-up after");
    EXPECT_FALSE(overlap(view->getBeforeFace(), view->getAfterFace()));
    EXPECT_FALSE(overlap(view->getAfterFace(), view->getUpgradeButton()));
    for (eng::Node* node :
         {static_cast<eng::Node*>(view->getBeforeFace()), static_cast<eng::Node*>(view->getAfterFace())}) {
        // The screen is 1080 by 1920. Sides and top are checked here, while the lower end is
        // covered by the overlap checks with the upgrade button above.
        eng::Rect box = node->getWorldBoundingBox();
        EXPECT_GE(box.getMinX(), 0.0f);
        EXPECT_LE(box.getMaxX(), 1080.0f);
        EXPECT_LE(box.getMaxY(), 1920.0f);
    }
    screenshot("town_level_up_faces");
}

TEST_F(DetailViewTest, ActionButtonsFollowOwnershipAndTheTown) {
    // Straight from the dictionary, so nobody owns it: there is nothing to disassemble, and the
    // close button stands alone at 540, the middle of the 1080 wide screen.
    auto offered = dictionaryGear(9);
    DetailLayer* layer = open(offered.get(), 1);
    EXPECT_EQ(layer->getActionButton(), nullptr);
    EXPECT_EQ(layer->getCloseButton()->getPosition(), eng::Vec2(540, 720));
    // The reference may point into the label, so the text is read before the pop-up is removed.
    const std::string& text = layer->getFace()->getBodyLabel()->getString();
    EXPECT_EQ(text.substr(text.size() - 3), "???");
    layer->removeFromParent();

    Gear* helm = adventurer()->getGearHead();
    layer = open(helm, 1);
    ASSERT_NE(layer->getActionButton(), nullptr);
    EXPECT_EQ(layer->getActionButton()->getTitleText(), "Disassembling");
    EXPECT_EQ(layer->getActionButton()->getPosition(), eng::Vec2(658, 720));
    // Close moves from 540 to 390 to make room for the action. The place of the action button
    // depends on its kind: 658 for Disassembling, 683 for Repair.
    EXPECT_EQ(layer->getCloseButton()->getPosition(), eng::Vec2(390, 720));
    expectLaidOut(layer, "owned helm");
    screenshot("town_detail_gear_owned");
    layer->removeFromParent();

    auto owned = weapon(5, 0, 2);
    layer = open(owned.get(), 0);
    EXPECT_EQ(layer->getActionButton()->getTitleText(), "Repair");
    EXPECT_EQ(layer->getActionButton()->getPosition(), eng::Vec2(683, 720));
    layer->removeFromParent();

    // Out of town there is no action at all.
    account()->setGameState(STATE_GAMESCENE);
    // The same weapon was offered a repair just above, so the game state is the one thing that can
    // have taken the button away.
    layer = open(owned.get(), 0);
    EXPECT_EQ(layer->getActionButton(), nullptr);
    account()->setGameState(STATE_MAINFRAME);
}

TEST_F(DetailViewTest, RepairOfAnIntactWeaponAnswersAndStaysOpen) {
    auto intact = weapon(5, 0, 0);
    DetailLayer* layer = open(intact.get(), 0);
    tapNode(layer->getActionButton());
    stepFrames(1);
    bool said = false;
    // The answer is a label placed directly on the pop-up. It is recognised by its words and its
    // centred x; its height is left open.
    for (auto& child : layer->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child.get()))
            said = said || (label->getString() == "It's an intact weapon." && label->getPosition().x == 540);
    EXPECT_TRUE(said);
    step(0.5);
    EXPECT_EQ(shown(), layer);
    EXPECT_EQ(intact->getCount(), 0);

    // A worn one goes to the repair ad and changes nothing here.
    auto worn = weapon(5, 0, 3, HAND_WEAPON, 78);
    layer->removeFromParent();
    layer = open(worn.get(), 0);
    tapNode(layer->getActionButton());
    step(0.5);
    EXPECT_EQ(shown(), layer);
    EXPECT_EQ(worn->getCount(), 3);

    tapNode(layer->getCloseButton());
    step(0.35);
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(DetailViewTest, UseOnASkillStillChargingChangesNothing) {
    Gear* helm = adventurer()->getGearHead();
    // The turn reads back as the 14 given here, beside a 15 in the same call: the skill is still
    // charging, so the tap on Use must leave the 14 untouched.
    helm->setTurnSkill(SkillActive::create(7, 2, "Heal", 10, 14, 15, ACTIVE_HEAL));
    account()->setGameState(STATE_GAMESCENE);
    DetailLayer* layer = open(helm, 1);
    eng::Button* use = layer->getFace()->getUseButton();
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->getTitleText(), "Use");
    // Under the art window of the gear's face.
    EXPECT_EQ(
        use->getPosition(),
        eng::Vec2(DetailSprite::artPlace(layer->getFace()->getContentSize(), DetailSprite::KIND_GEAR).x, 92));
    screenshot("battle_detail_gear_use");
    tapNode(use);
    step(0.3);
    EXPECT_EQ(helm->getTurnSkill()->getTurn(), 14);
    EXPECT_EQ(shown(), layer);
    // Tells the two refusals apart: the helm was found and its skill was not ready. This has to
    // come before the loose gear below, which writes that very line to the log.
    EXPECT_FALSE(logContains("search not gear... please check!"));

    // A copy of gear nobody wears is not found.
    auto loose = Gear::createGear(helm);
    // Another ID makes the copy a different gear from the helm being worn, though it still has a
    // Use button to tap.
    loose->setID(999);
    layer->removeFromParent();
    layer = open(loose.get(), 1);
    tapNode(layer->getFace()->getUseButton());
    EXPECT_TRUE(logContains("search not gear... please check!"));
    account()->setGameState(STATE_MAINFRAME);

    // In the guided battle the button is "use"; in town there is none.
    account()->setGameState(STATE_TUTORIAL);
    EXPECT_EQ(DetailSprite::create(helm, 1)->getUseButton()->getTitleText(), "use");
    account()->setGameState(STATE_MAINFRAME);
    // The helm still has its turn skill, so it is the town state that removes the button.
    EXPECT_EQ(DetailSprite::create(helm, 1)->getUseButton(), nullptr);
}

TEST_F(DetailViewTest, FacesRefuseOtherKindsAndKeepACopy) {
    auto card = dictionaryCard(2000);
    // A card passed as a gear and a kind that does not exist both give a null face, each with its
    // own log line.
    EXPECT_FALSE(DetailSprite::create(card.get(), 1));
    EXPECT_TRUE(logContains("detail gear error"));
    EXPECT_FALSE(DetailSprite::create(card.get(), 2));
    EXPECT_TRUE(logContains("non detail case."));
    auto face = DetailSprite::create(card.get(), 0);
    ASSERT_TRUE(face);
    // Compares addresses: the face holds an item object of its own, unlike the pop-up, whose
    // getItem() returns the very item it was opened on.
    EXPECT_NE(face->getItem(), card.get());
}

}  // namespace
