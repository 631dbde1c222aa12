#include "battle/ActiveSkillUse.h"

#include "app/GameManager.h"
#include "battle/DungeonClass.h"
#include "battle/GameScene.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "gear/SkillActive.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/UniformDraw.h"

#include <algorithm>
#include <random>

bool ActiveSkillUse::use(const SkillActive* skill, GameScene* scene) {
    if (!skill || !scene || !scene->getCurrentCharacter()) return false;
    RegionClass* player = scene->getCurrentCharacter();
    DungeonClass* occupant = scene->getCurrentDungeonClass();
    float h = eng::Director::getInstance()->getWinSize().height;
    float r = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    switch (skill->getType()) {
        case ACTIVE_SHUFFLE: {
            std::mt19937 generator(eng::Random::deviceSeed());
            eng::UniformDraw::shuffle(player->getDeck().begin(), player->getDeck().end(), generator);
            player->cardSorting(occupant);
            return true;
        }
        case ACTIVE_PHYSICAL:
        case ACTIVE_MAGICAL:
        case ACTIVE_PIERCE: {
            auto* monster = dynamic_cast<Monster*>(occupant);
            if (!monster || monster->getType() != 0 || monster->isDead()) return false;
            skill->applyToFighters(player, monster);
            scene->callBattleEffect("ui/battle_effect/normal.png",
                                    eng::Vec2(540, static_cast<float>(static_cast<int>(h - 1920 + 1163 - r))),
                                    true);
            if (monster->isClear()) {
                // Run on the scene itself: it stops with the scene.
                scene->runAction(
                    eng::Sequence::create(eng::DelayTime::create(kRewardDelay),
                                          eng::CallFunc::create([scene] { scene->createReward(); })));
            }
            return true;
        }
        case ACTIVE_HEAL:
            skill->applyToFighters(player, nullptr);
            scene->callBattleEffect("skill/first_aid.png",
                                    eng::Vec2(540, static_cast<float>(static_cast<int>(h - 1920 + 265 - r))),
                                    false);
            return true;
        default:
            return false;
    }
}
