#pragma once

class GameScene;
class SkillActive;

// The battle's side of an active gear skill (SkillActive), used from the
// gear's detail view once charged: the shuffle lays the adventurer's row out
// anew against the room; the damage kinds hit the room's monster (and only a
// monster: against an event the charge is spent for nothing) with the hit
// picture, and a monster they finish pays its reward after 0.4 s; the heal
// restores the adventurer with the first-aid picture.
class ActiveSkillUse {
public:
    static constexpr float kRewardDelay = 0.4f;
    // Whether the skill did anything to the fighters or the row.
    static bool use(const SkillActive* skill, GameScene* scene);
};
