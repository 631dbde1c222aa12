#include "cards/CardsGameFixture.h"

#include "engine/Label.h"
#include "engine/ResourceStats.h"
#include "engine/Scene.h"

#include <algorithm>
#include <functional>

// The three card faces built from the seed cards: which areas, icons and
// numbers each shows.

namespace {

// The helpers return raw pointers into the card's tree, so a found node is valid just as long as
// the RefPtr that holds the card.
class CardFaceTest : public CardsGameTest {
protected:
    // Every node under root, depth first.
    static void walk(eng::Node* root, const std::function<void(eng::Node*)>& visit) {
        // The root itself is not visited, so a search misses the card's own picture; that one has
        // to be read from the card directly.
        for (auto& child : root->getOwnChildren()) {
            visit(child.get());
            walk(child.get(), visit);
        }
    }
    // Matches any part of the texture path and returns the first hit in walk order, or null.
    static eng::Sprite* spriteOf(eng::Node* root, const std::string& picture) {
        eng::Sprite* found = nullptr;
        walk(root, [&](eng::Node* n) {
            auto* s = dynamic_cast<eng::Sprite*>(n);
            // The walk can't stop early, so the test on found keeps later matches from replacing
            // the first.
            if (!found && s && s->getTexture() &&
                s->getTexture()->getPath().find(picture) != std::string::npos)
                found = s;
        });
        return found;
    }
    // A parent's label comes before those of its children, which is the order the expected lists
    // are written in.
    static std::vector<std::string> texts(eng::Node* root) {
        std::vector<std::string> out;
        walk(root, [&](eng::Node* n) {
            if (auto* l = dynamic_cast<eng::Label*>(n)) out.push_back(l->getString());
        });
        return out;
    }
    static std::string textOf(eng::Node* root, int tag) {
        auto* label = dynamic_cast<eng::Label*>(root->getChildByTag(tag));
        return label ? label->getString() : "<none>";
    }
    // The id must exist in TB_CARD, because the loaded card is used without a null check. The
    // meaning of count depends on the type: damage for gear, charges for a tool.
    eng::RefPtr<Card> full(int id, int level = 1, int count = 0) {
        auto card = loadCard(id, level, count);
        card->selfConstruct();
        return card;
    }
    eng::RefPtr<Card> slot(int id, int level = 1, int count = 0) {
        auto card = loadCard(id, level, count);
        card->selfConvertSlotSprite();
        return card;
    }
    using Texts = std::vector<std::string>;
};

TEST_F(CardFaceTest, FullFacesShowTheHandAndThrowNumbers) {
    struct Case {
        int card, count;
        const char* handArea;  // none: no hand area at all
        const char* throwArea;
        Texts numbers;  // every label of the face, in building order
    } cases[] = {
        {1000, 0, "card/area_hand_1.png", "card/area_throw_1.png", {"7", "7"}},        // War-hammer
        {1000, 2, "card/area_hand_1.png", "card/area_throw_1.png", {"-2", "7", "7"}},  // worn
        {1100, 0, "card/area_hand_1.png", "card/area_throw_1.png", {"5", "1"}},  // a wand: mgc 5, throw 1
        {1104, 0, "card/area_hand_2.png", "card/area_throw_1.png", {"1", "6", "1"}},  // Grell wand 1/6
        {3000, 5, "card/area_hand_1.png", "card/area_throw_2.png", {"3", "5", "3"}},  // Digg: charges, throw
        {3002, 5, nullptr, "card/area_throw_2.png", {"5", "1"}},  // Key: no hand numbers, no hand area
        {4000,
         1,
         "card/area_hand_1.png",
         "card/area_throw_3.png",
         {"10", "5", "3", "1"}},  // Beer: bleeding 1, 3 turns
        {4001, 1, "card/area_hand_1.png", "card/area_throw_2.png", {"10", "10", "1"}},  // Steak: stun 1 turn
    };
    for (const Case& c : cases) {
        auto card = full(c.card, 1, c.count);
        SCOPED_TRACE(c.card);
        EXPECT_EQ(card->getSelector(), PANEL_CARD);
        if (c.handArea) {
            EXPECT_NE(spriteOf(card.get(), c.handArea), nullptr);
        } else {
            EXPECT_EQ(spriteOf(card.get(), "card/area_hand_"), nullptr);
        }
        EXPECT_NE(spriteOf(card.get(), c.throwArea), nullptr);
        EXPECT_EQ(texts(card.get()), c.numbers);
        EXPECT_EQ(card->getChildByTag(CARD_TAG_DAMAGE_BADGE) != nullptr, c.card < 2000 && c.count >= 1);
        eng::Node* fade = card->getChildByTag(CARD_TAG_FADE_PANEL);
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->getOpacity(), 0);
        EXPECT_EQ(fade->getLocalZOrder(), 1000);
    }
    EXPECT_EQ(textOf(full(1000, 1, 2).get(), CARD_TAG_DAMAGE_LABEL), "-2");
    EXPECT_NE(spriteOf(full(3002, 1, 5).get(), "card/tool/chest.png"), nullptr);
    EXPECT_NE(spriteOf(full(1003).get(), "card/gear/def.png"), nullptr);
    EXPECT_NE(spriteOf(full(4000, 1, 1).get(), "card/food/bleeding.png"), nullptr);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(CardFaceTest, SkillFacesLeaveOutAmountsNobodyKnowsYet) {
    struct Case {
        int card, level;
        const char* area;
        std::string amount;  // under the target icon, "" when none is shown
        Texts numbers;
    } cases[] = {
        // Sampled amounts: the icon alone until the battle knows the amount.
        {2003, 1, "card/area_throw_1.png", "", {"+1", "2"}},  // Bone break: attack + 1, stun 2
        {2003, 3, "card/area_throw_1.png", "", {"+3", "3"}},  // at level 3: + 3, stun 3
        {2051, 1, "card/area_throw_1.png", "15", {"15"}},     // Assassinate: no sample, the amount itself
        {2050, 1, "card/area_throw_0.png", "", {"x0.50"}},    // First aid: a factor of the lost hp
        {2002, 1, "card/area_throw_1.png", "", {"2", "5"}},   // Ironskin: defence up 5 for 2 turns
        {2054, 3, "card/area_throw_2.png", "", {"+3", "3", "5"}},  // Poisoning
    };
    for (const Case& c : cases) {
        auto card = full(c.card, c.level, 1);
        SCOPED_TRACE(std::to_string(c.card) + " level " + std::to_string(c.level));
        eng::Node* area = card->getChildByTag(CARD_TAG_SKILL_AREA);
        ASSERT_NE(area, nullptr);
        auto* picture = dynamic_cast<eng::Sprite*>(area);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getTexture()->getPath().find(c.area) != std::string::npos, true)
            << picture->getTexture()->getPath();
        if (c.amount.empty()) {
            EXPECT_EQ(area->getChildByTag(CARD_TAG_SKILL_NUMBER), nullptr);
        } else {
            EXPECT_EQ(textOf(area, CARD_TAG_SKILL_NUMBER), c.amount);
        }
        EXPECT_EQ(texts(card.get()), c.numbers);
    }
    // Up and down effects carry their arrow, turned for the downs.
    auto ironskin = full(2002);
    eng::Sprite* up = spriteOf(ironskin.get(), "card/skill/arrow.png");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->getRotation(), 0.0f);
    auto disarm = full(2052);
    eng::Sprite* down = spriteOf(disarm.get(), "card/skill/arrow.png");
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->getRotation(), 180.0f);
    // The pill of an opponent-sampled skill starts with the monster and is stretched wider.
    auto thunder = full(2103);
    EXPECT_NE(spriteOf(thunder.get(), "card/skill/monster.png"), nullptr);
    EXPECT_FLOAT_EQ(spriteOf(thunder.get(), "card/area_hand_1.png")->getScaleX(), 1.4f + 0.4f);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(CardFaceTest, NoFaceOfTheDictionaryShowsAnEmptyBoxOrAQuestionMark) {
    // Every card at levels 1 and 3, fresh and used: each dark area of its
    // full face holds an icon or a number, and no number reads "?".
    std::vector<int> cards = ids("TB_CARD");
    ASSERT_GT(cards.size(), 40u);
    for (int id : cards)
        for (int level : {1, 3})
            for (int count : {0, 1}) {
                auto card = full(id, level, count);
                SCOPED_TRACE("card " + std::to_string(id) + " level " + std::to_string(level) + " count " +
                             std::to_string(count));
                std::vector<eng::Node*> areas, marks;
                walk(card.get(), [&](eng::Node* n) {
                    auto* sprite = dynamic_cast<eng::Sprite*>(n);
                    const std::string path =
                        sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
                    if (path.find("card/area_") != std::string::npos) {
                        areas.push_back(n);
                    } else if (dynamic_cast<eng::Label*>(n) ||
                               (sprite && n->getTag() != CARD_TAG_FADE_PANEL &&
                                path.find(card->getImagePath()) == std::string::npos)) {
                        marks.push_back(n);
                    }
                    if (auto* label = dynamic_cast<eng::Label*>(n)) {
                        EXPECT_NE(label->getString(), "?");
                    }
                });
                for (eng::Node* area : areas) {
                    eng::Rect box = area->getWorldBoundingBox();
                    bool holds = std::any_of(marks.begin(), marks.end(), [&](eng::Node* mark) {
                        eng::Rect m = mark->getWorldBoundingBox();
                        return box.containsPoint(eng::Vec2(m.getMidX(), m.getMidY()));
                    });
                    EXPECT_TRUE(holds)
                        << "an empty " << dynamic_cast<eng::Sprite*>(area)->getTexture()->getPath();
                }
            }
}

// A slot has room for one number, what the card is still worth: physical + magic, less the damage
// for gear.
TEST_F(CardFaceTest, SlotFacesShowDurabilityChargesAndLevel) {
    auto hammer = slot(1000, 1, 2);
    EXPECT_EQ(hammer->getSelector(), PANEL_SLOT);
    EXPECT_EQ(textOf(hammer.get(), CARD_TAG_SLOT_DAMAGE), "-2");
    EXPECT_EQ(textOf(hammer.get(), CARD_TAG_SLOT_NUMBER), "5");  // 7 - 2 + 0 left
    auto wand = slot(1104, 1, 2);
    EXPECT_EQ(textOf(wand.get(), CARD_TAG_SLOT_NUMBER), "5");  // 1 - 2 + 6
    auto fresh = slot(1100);
    // Undamaged gear has no badge, and the wand shows 0 - 0 + 5.
    EXPECT_EQ(fresh->getChildByTag(CARD_TAG_SLOT_DAMAGE), nullptr);
    EXPECT_EQ(textOf(fresh.get(), CARD_TAG_SLOT_NUMBER), "5");
    // The 5 charges are not taken off: a tool's count is no damage, so the number stays 0 + 2.
    EXPECT_EQ(textOf(slot(3001, 1, 5).get(), CARD_TAG_SLOT_NUMBER), "2");  // Torch: phy + mgc
    EXPECT_EQ(textOf(slot(2000, 3, 1).get(), CARD_TAG_SLOT_LEVEL), "LV 3");
    EXPECT_TRUE(texts(slot(4002, 1, 1).get()).empty());  // food shows its picture alone

    // Back to the full face from a slot, a skill included.
    auto skill = slot(2000, 2, 1);
    // Rebuilding on the same object must bring the skill area, icon and panel back after the slot
    // face.
    skill->selfConstruct();
    EXPECT_EQ(skill->getSelector(), PANEL_CARD);
    EXPECT_NE(skill->getChildByTag(CARD_TAG_SKILL_AREA), nullptr);
    EXPECT_NE(spriteOf(skill.get(), "skill/critical.png"), nullptr);
    // The panel is the card's own texture, which spriteOf would not find.
    EXPECT_NE(skill->getTexture()->getPath().find("skill/panel.png"), std::string::npos);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(CardFaceTest, FacesOfIncompleteCardsLogAndStayBlank) {
    full(1006);  // a monster's club has no throw part
    EXPECT_TRUE(logContains("please check throwable..."));

    auto tool = loadCard(3000, 1, 5);
    tool->setHandable(nullptr);
    tool->selfConvertSlotSprite();
    EXPECT_TRUE(logContains("Tool handable is null..."));

    auto odd = loadCard(1000);
    odd->setCardType(CARD_NONE);
    odd->selfConstruct();
    EXPECT_TRUE(logContains("Panel init Error!!"));
    EXPECT_TRUE(odd->getChildren().empty());

    auto unknown = loadCard(1000);
    unknown->getHandable()->setType(static_cast<HandableType>(7));
    unknown->getHandable()->setMgc(2);
    unknown->selfConstruct();
    EXPECT_EQ(countLog("unknown type..."), 2);
    EXPECT_EQ(spriteOf(unknown.get(), "card/area_hand_"), nullptr);  // no icon, so no box
}

TEST_F(CardFaceTest, ARowOfFacesOnScreen) {
    auto scene = eng::Scene::create();
    runScene(scene);
    int x = 130;
    // Five faces of four card types, 205 apart, with centres from x = 130 to 130 + 4 x 205 = 950.
    for (auto card :
         {full(1000, 1, 2), full(3002, 1, 5), full(4000, 1, 1), full(2003, 3, 1), slot(1104, 1, 2)}) {
        card->setPosition(x, 1500);
        scene->addChild(card);
        x += 205;
    }
    // The frames run first so that the screenshot shows the cards just added.
    stepFrames(2);
    EXPECT_FALSE(screenshot("card_faces").empty());
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

}  // namespace

namespace {

class SkillNumberTest : public CardsGameTest {
protected:
    static std::string amount(Card* card) {
        eng::Node* area = card->getChildByTag(CARD_TAG_SKILL_AREA);
        auto* label = area ? dynamic_cast<eng::Label*>(area->getChildByTag(CARD_TAG_SKILL_NUMBER)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    // The picture of the skill area, from its folder on ("card/area_throw_1.png").
    static std::string areaPicture(Card* card) {
        auto* area = dynamic_cast<eng::Sprite*>(card->getChildByTag(CARD_TAG_SKILL_AREA));
        if (!area || !area->getTexture()) return "<none>";
        const std::string& path = area->getTexture()->getPath();
        auto at = path.rfind("card/");
        return at == std::string::npos ? path : path.substr(at);
    }
    static int skillAreas(Card* card) {
        int areas = 0;
        for (const auto& child : card->getOwnChildren())
            if (child->getTag() == CARD_TAG_SKILL_AREA) ++areas;
        return areas;
    }
};

TEST_F(SkillNumberTest, TheBattleFillsInTheSampledAmount) {
    auto player = TestFighter::create(6, 0, 30, 0, 0, 3, 0);
    player->setHp(10);
    auto blow = loadCard(2000, 1, 1);  // 5 + the user's attack
    blow->selfConstruct();
    EXPECT_EQ(amount(blow.get()), "<none>");
    EXPECT_EQ(areaPicture(blow.get()), "card/area_throw_0.png");
    blow->updateSkillThrowStat(player.get(), nullptr);
    EXPECT_EQ(amount(blow.get()), "11");
    EXPECT_EQ(areaPicture(blow.get()), "card/area_throw_1.png");  // a line more for the number

    auto aid = loadCard(2050, 1, 1);  // 0.5 x the user's lost hit points
    aid->selfConstruct();
    aid->updateSkillThrowStat(player.get(), nullptr);
    EXPECT_EQ(amount(aid.get()), "10");

    // Sampled on the opponent: unknown until there is one.
    auto thunder = loadCard(2103, 1, 1);
    thunder->selfConstruct();
    thunder->updateSkillThrowStat(player.get(), nullptr);
    EXPECT_EQ(amount(thunder.get()), "<none>");
    auto monster = TestFighter::create(0, 0, 21, 0, 0);
    thunder->updateSkillThrowStat(player.get(), monster.get());
    EXPECT_EQ(amount(thunder.get()), "10");
    // The opponent gone (between rooms): the number goes with it.
    thunder->updateSkillThrowStat(player.get(), nullptr);
    EXPECT_EQ(amount(thunder.get()), "<none>");
    EXPECT_EQ(skillAreas(thunder.get()), 1);  // laid out again, not added to

    // A skill without a sample keeps its printed amount.
    auto assassinate = loadCard(2051, 1, 1);
    assassinate->selfConstruct();
    assassinate->updateSkillThrowStat(player.get(), monster.get());
    EXPECT_EQ(amount(assassinate.get()), "15");
}

}  // namespace
