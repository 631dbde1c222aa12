/*
 * Hands the skill to the scene, answering false when either is missing.
 */
#include "battle/ActiveSkillUse.h"

#include "battle/GameScene.h"
#include "gear/SkillActive.h"

bool ActiveSkillUse::use(const SkillActive* skill, GameScene* scene) {
    return skill && scene && scene->useActiveSkill(skill);
}
