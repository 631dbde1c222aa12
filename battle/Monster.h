#pragma once

#include "battle/DungeonClass.h"
#include "battle/ShownCharacter.h"
#include "cards/Character.h"

#include "engine/FiniteTimeAction.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

#include <string>
#include <vector>

// Tags of a monster's room picture.
enum MonsterTag {
    MONSTER_TAG_PICTURE = 1000,  // the monster itself, over the room background
};

// A monster in a dungeon room: a character with the weapons and gear of its
// level (from TB_MONSTER_WEAPON and TB_MONSTER_GEAR) and a gold tier that
// grades what it pays. Its turn shows its poison, bleeding and healing
// acting and, unless stunned, its blow at the adventurer: rising, diving at
// the adventurer's panel and returning; a stunned monster only wobbles. The
// run's rules decide the turn (ExchangeResolver); Action shows it. Built
// from the dictionary without a room background it is the small thumbnail
// the map and lists show; with one it is the room picture with its name and
// stat display.
class Monster : public DungeonClass, public ShownCharacter {
public:
    // From a dictionary row: builds the picture and, when that works, loads
    // the weapons and gear of the level. Empty when the picture fails.
    static eng::RefPtr<Monster> createMonster(int id, int refID, const std::string& name, int atk, int mgc,
                                              int baseHp, int def, int mrg, int spd, int goldTier,
                                              ClassType type, const std::string& imagePath, int level,
                                              const std::string& backgroundPath, int hp);
    // A copy of a stage's monster for a room, with the room background.
    static eng::RefPtr<Monster> createMonster(const Monster* source, const std::string& backgroundPath);
    ~Monster() override;

    // ---- The room occupant ------------------------------------------------
    int rewardCount() override;
    void Action(RegionClass* player, const RunEvents& turn) override;
    // Its turn resolved by the run's rules on the two fighters as they stand
    // (outside a battle's own run), then shown.
    void Action(RegionClass* player);
    float getActionTime() const override;
    int getType() const override { return 0; }
    bool isClear() const override { return isDead(); }
    bool selfConstruct() override;
    void drawUpdate() override {}

    // ---- The character's display --------------------------------------------
    // Drawn by the shared stat display on this node, with its own layout.
    eng::Node* getStatNode() const override;
    const StatDisplay::Layout& getStatLayout() const override;
    int getCharacterType() const override { return 1; }

    // The two cards of the level's weapon rows into the hands (a third is
    // refused); the storage layer reads them (ObjectLoader).
    void loadWeapon();
    // The level's gear into its slots by gear type (artifacts in row order).
    void loadGear();
    eng::RefPtr<eng::Sprite> getThumbnailSprite() const;

    int getLevel() const { return level_; }
    void setLevel(int level) { level_ = level; }
    int getGoldTier() const { return goldTier_; }
    void setGoldTier(int goldTier) { goldTier_ = goldTier; }

    // The gold pieces of a tier for a roll of 0-99: the tier below 60, one
    // more from 60 to 89, two more from 90.
    static int rewardCountFor(int goldTier, int roll);
    // Where the attack dives to (the adventurer's panel) and comes back to.
    static eng::Vec2 getAttackTarget();
    static float getReturnY();

private:
    Monster(int id, int refID, const std::string& name, int atk, int mgc, int baseHp, int def, int mrg,
            int spd, int goldTier, ClassType type, const std::string& imagePath, int level, int hp);
    explicit Monster(const Monster* source);
    void appendAttack(std::vector<eng::RefPtr<eng::FiniteTimeAction>>& sequence);

    int level_ = 0;
    int goldTier_ = 0;
};
