#pragma once

#include "engine/RefPtr.h"
#include "engine/Sprite.h"

#include <string>
#include <vector>

class CardPack;
class Monster;
class Quest;

// Tags of a stage sprite's children.
enum StageTag {
    STAGE_TAG_CLEAR_STAMP = 0,  // "map/map_stage_clear.png", once cleared
    STAGE_TAG_INDEX_LABEL = 2,  // "M-1", "S-2", "3", ...
    STAGE_TAG_NAME_LABEL = 3,
};

// One playable level of a dungeon: how many floors it has, the monsters that
// may appear in its rooms, the boss of its last room (if any), the card pack
// its first clear pays, and the stage type that chooses its backgrounds. Its
// progress (playable, cleared) is the player's TB_STAGE_INFO row, whose id it
// carries; the dictionary row is its reference id. It is also the sprite of
// the stage list on the map: a plate with the index and the name, and the
// clear stamp once cleared. Changing the flags changes only the object; the
// caller saves it (DatabaseManager::update with STAGE).
class Stage : public eng::Sprite {
public:
    // Empty when the plate picture cannot be loaded.
    static eng::RefPtr<Stage> createStage(int id, int refID, int lastFloor, const eng::RefPtr<Monster>& boss,
                                          const eng::RefPtr<CardPack>& clearReward,
                                          const std::string& stageName, int stageTypeID, bool playable,
                                          bool clear);
    ~Stage() override;

    // The plate, the empty index label, the name label and the stamp.
    bool initStage();
    // Adds the clear stamp once the stage is cleared (only once).
    void updateContainer();
    // The plate's layout: the name from kNameX, the stamp from kStampX.
    static constexpr float kNameX = 147.0f;
    static constexpr float kStampX = 666.0f;
    static constexpr float kStampGap = 12.0f;     // the stamp's frame, tilted, starts a little before it
    static constexpr float kPlateMargin = 30.0f;  // the plate's own rim
    // How wide the name may be drawn: to the plate's rim, or to the stamp.
    static float nameRoom(float plateWidth, bool stamped);
    // Writes the index label: the prefix of the first unfinished quest of the
    // dungeon ("M-" main, "S-" sub, "W-" wanted, none without one) and index.
    void loadIndexKey(int dungeonID, int index);
    // The prefix alone, for the dungeon and the accepted quests as they are
    // now (ObjectLoader::getAcceptedQuests), or for a list of quests.
    static std::string getIndexPrefix(int dungeonID);
    static std::string getIndexPrefix(int dungeonID, const std::vector<eng::RefPtr<Quest>>& quests);

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    int getRefID() const { return refID_; }
    void setRefID(int refID) { refID_ = refID; }
    int getLastFloor() const { return lastFloor_; }
    void setLastFloor(int lastFloor) { lastFloor_ = lastFloor; }
    Monster* getBossMonster() const { return bossMonster_.get(); }
    void setBossMonster(const eng::RefPtr<Monster>& boss);
    CardPack* getClearReward() const { return clearReward_.get(); }
    void setClearReward(const eng::RefPtr<CardPack>& reward);
    const std::string& getStageName() const { return stageName_; }
    void setStageName(const std::string& name) { stageName_ = name; }
    int getStageTypeID() const { return stageTypeID_; }
    void setStageTypeID(int typeID) { stageTypeID_ = typeID; }
    bool isPlayable() const { return playable_; }
    void setPlayable(bool playable) { playable_ = playable; }
    bool isClear() const { return clear_; }
    void setClear(bool clear) { clear_ = clear; }

    // The monsters that may appear, in TB_APPEARMON order (definitions with
    // their thumbnail picture); the battle copies one into each monster room.
    std::vector<eng::RefPtr<Monster>>& getMonsters() { return monsters_; }
    const std::vector<eng::RefPtr<Monster>>& getMonsters() const { return monsters_; }

private:
    Stage() = default;
    void fitName();

    int id_ = -1;
    int refID_ = -1;
    int lastFloor_ = 0;
    eng::RefPtr<Monster> bossMonster_;
    eng::RefPtr<CardPack> clearReward_;
    std::string stageName_;
    int stageTypeID_ = 0;
    bool playable_ = false;
    bool clear_ = false;
    std::vector<eng::RefPtr<Monster>> monsters_;
};
