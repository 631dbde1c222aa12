#pragma once

// The bench of the battle tests: the world bench (seed database, headless
// engine) plus the fighters and cards built the way the game builds them,
// from the dictionary rows through select.
#include "world/WorldFixture.h"

#include "battle/BattleEffectHost.h"
#include "battle/DungeonEvent.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "cards/StatusEffect.h"
#include "gear/Gear.h"

#include "engine/Label.h"
#include "engine/Layer.h"

#include <string>
#include <vector>

class BattleFixture : public WorldFixture {
protected:
    const std::string kRoom = "dungeon/type/cave/ui_bg.png";
    const std::string kPanels = "dungeon/type/cave/";

    template <class T>
    eng::RefPtr<T> first(const std::string& sql, Request kind) {
        auto found = db()->select(sql, kind);
        EXPECT_TRUE(found) << sql;
        if (!found || found->empty()) return nullptr;
        return found->front().template cast<T>();
    }

    eng::RefPtr<Card> card(int refID) {
        return first<Card>(
            "select ID, NAME, PATH_IMG, TYPE, USING_CLASS from TB_CARD where ID=" + std::to_string(refID),
            CARD_DEFINE);
    }
    eng::RefPtr<Gear> gear(int refID) {
        return first<Gear>("select * from TB_GEAR where ID=" + std::to_string(refID), GEAR_DEFINE);
    }
    eng::RefPtr<DungeonEvent> event(int refID) {
        return first<DungeonEvent>("select * from TB_D_EVENT where ID=" + std::to_string(refID),
                                   DUNGEON_EVENT_DEFINE);
    }
    // A stage's monster (the thumbnail form) at a level.
    eng::RefPtr<Monster> definition(int refID, int level) {
        return first<Monster>("select ID, NAME, ATK, MGC, HP, DEF, MRG, SPD, GOLD_TIER, TYPE, PATH_IMG, " +
                                  std::to_string(level) +
                                  " from TB_CHARACTER_BASE where ID=" + std::to_string(refID),
                              MONSTER_DEFINE);
    }
    // The monster as the battle puts it into a room.
    eng::RefPtr<Monster> roomMonster(int refID, int level) {
        eng::RefPtr<Monster> base = definition(refID, level);
        if (!base) return nullptr;
        return Monster::createMonster(base.get(), kRoom);
    }
    // The Babarian with chosen stats, hp full.
    eng::RefPtr<RegionClass> adventurer(int atk, int hp, int def) {
        Account::getInstance()->setGameState(STATE_MAINFRAME);
        eng::RefPtr<RegionClass> region = RegionClass::create(1, 0, "Babarian", atk, 0, hp, def, 0, 3,
                                                              CLASS_BARBARIAN, "character/baba/", hp);
        EXPECT_TRUE(region);
        return region;
    }
    // The adventurer as the battle shows it: the panel of the cave stages.
    // (Built in town, as the account loads it, and rebuilt when the battle starts.)
    eng::RefPtr<RegionClass> battleAdventurer(int atk, int hp, int def) {
        eng::RefPtr<RegionClass> region = adventurer(atk, hp, def);
        Account::getInstance()->setGameState(STATE_GAMESCENE);
        if (region) {
            EXPECT_TRUE(region->selfConstruct(kPanels));
        }
        return region;
    }
    // A child's text, visibility and position, with a plain answer when it is missing.
    static std::string textOf(const eng::Node* node, int tag) {
        auto* label = node ? node->getChildByTag<eng::Label>(tag) : nullptr;
        return label ? label->getString() : "<no label>";
    }
    static bool shownOf(const eng::Node* node, int tag) {
        eng::Node* child = node ? node->getChildByTag(tag) : nullptr;
        return child && child->isVisible();
    }
    static eng::Vec2 placeOf(const eng::Node* node, int tag) {
        eng::Node* child = node ? node->getChildByTag(tag) : nullptr;
        return child ? child->getPosition() : eng::Vec2(-9999, -9999);
    }
    static eng::Color4B colourOf(const eng::Node* node, int tag) {
        auto* label = node ? node->getChildByTag<eng::Label>(tag) : nullptr;
        return label ? label->getTextColor() : eng::Color4B(1, 2, 3, 4);
    }

    static void addEffect(Character* c, EffectType type, int stat, int turn) {
        c->addStatusEffect(StatusEffect::create(stat, turn, type));
    }
    static int turnsOf(const Character* c, EffectType type) {
        if (!c) return -99;
        for (const eng::RefPtr<StatusEffect>& e : c->getStatusEffects())
            if (e->getType() == type) return e->getTurn();
        return -99;
    }
};

// The battle screen's part in a fight: it records the hit pictures asked for.
class BattleStandIn : public eng::Layer, public BattleEffectHost {
public:
    struct Call {
        std::string picture;
        eng::Vec2 position;
        bool hit;
    };
    void callBattleEffect(const std::string& picture, const eng::Vec2& position, bool hit) override {
        calls.push_back(Call{picture, position, hit});
    }
    std::vector<Call> calls;
};
