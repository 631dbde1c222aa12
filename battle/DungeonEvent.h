#pragma once

#include "battle/DungeonClass.h"

#include <string>

class PassivePass;

// What a dungeon event does when it springs (TB_D_EVENT.TYPE).
enum DungeonEventType {
    EVENT_DROP_HAND = 0,  // a hand card falls back into the deck
    EVENT_OBSTACLE = 1,   // wears a hand-held gear card, or costs 1 hp
    EVENT_TRAP = 2,       // physical damage of its strength
    EVENT_HEAL = 3,       // heals half the lost hit points, all with its tool
    EVENT_TREASURE = 4,   // pays its strength in gold, one more with its tool
};

// Tags of an event's room picture.
enum DungeonEventTag {
    EVENT_TAG_STAT_LABEL = 1,  // the trap's damage
};

// A room that holds a hazard, an obstacle or a treasure instead of a monster.
// The player may first use the matching tool on it (or a gear's pass skill),
// which overcomes it; then it springs once on the adventurer, by its type,
// and the room is done. The run's rules decide what it does
// (ExchangeResolver); it shows it: a quiet fade when overcome, else a shake,
// and a hand card falling back or worn. Its picture is chosen by its
// dictionary id, over the room background, with its name; the trap also
// shows its damage.
class DungeonEvent : public DungeonClass {
public:
    // No picture is built until selfConstruct.
    static eng::RefPtr<DungeonEvent> create(int id, int refID, const std::string& eventName,
                                            DungeonEventType eventType, int stat, int toolKey);

    int rewardCount() override;
    void Action(RegionClass* player, const RunEvents& turn) override;
    // Springs by the run's rules on the adventurer as it stands (outside a
    // battle's own run), then shows it.
    void Action(RegionClass* player);
    float getActionTime() const override { return overcome_ ? 0.3f : 0.5f; }
    int getType() const override { return 1; }
    bool isClear() const override { return clear_; }
    void setClear(bool sprung) { clear_ = sprung; }
    bool selfConstruct() override;
    void drawUpdate() override;

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    int getRefID() const { return refID_; }
    void setRefID(int refID);
    const std::string& getEventName() const { return eventName_; }
    void setEventName(const std::string& name) { eventName_ = name; }
    const std::string& getImagePath() const { return imagePath_; }
    void setImagePath(const std::string& path) { imagePath_ = path; }
    int getStat() const { return stat_; }
    void setStat(int stat) { stat_ = stat; }
    int getToolKey() const override { return toolKey_; }
    void setToolKey(int toolKey) { toolKey_ = toolKey; }
    bool isOvercome() const { return overcome_; }
    void setOvercome(bool overcome) { overcome_ = overcome; }
    DungeonEventType getEventType() const { return eventType_; }

    // A gear's pass skill overcomes the event and spends its charge: the
    // turn goes to -1, so the skill needs turnMax + 1 turns to be runnable
    // again. Without an event the charge is still spent.
    static void successDungeonPass(DungeonEvent* event, PassivePass* pass);
    void setEventType(DungeonEventType type) { eventType_ = type; }

    // The picture of an event id, empty for an id without one.
    static std::string getImagePathFor(int refID);
    // Gold pieces of a treasure: its strength, one more when overcome; 0 for other types.
    static int rewardCountFor(DungeonEventType type, int stat, bool overcome);
    // The hit points the grail gives back: all that is lost with its tool,
    // else half of it (rounded down).
    static int healAmountFor(int hp, int totalHp, bool overcome);

private:
    DungeonEvent() = default;

    int id_ = -1;
    int refID_ = -1;
    std::string eventName_;
    std::string imagePath_;
    int stat_ = 0;
    int toolKey_ = 0;
    bool overcome_ = false;
    bool clear_ = false;
    DungeonEventType eventType_ = EVENT_DROP_HAND;
};
