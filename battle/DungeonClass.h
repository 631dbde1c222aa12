#pragma once

#include "cards/CustomSprite.h"

#include "engine/RefPtr.h"
#include "engine/Sprite.h"

#include <string>
#include <vector>

class Gold;
class RegionClass;
struct RunEvent;
using RunEvents = std::vector<RunEvent>;  // battle/RunEvent.h

// The occupant of a dungeon room, a monster to fight or an event to face, as
// the battle scene shows it: how many gold pieces it pays once cleared, its
// turn against the adventurer as the run resolved it (Action, given the
// turn's events) and how long that takes, which kind it is (0 monster, 1
// event), whether it is finished, and how it builds and refreshes its
// picture. Its own texture is the room background of the stage
// (the stage folder's "ui_bg.png"), which the scene sets before the picture
// is built.
class DungeonClass : public eng::Sprite {
public:
    virtual int rewardCount() = 0;
    // Shows the occupant's turn against the adventurer from what the run answered.
    virtual void Action(RegionClass* player, const RunEvents& turn) = 0;
    virtual float getActionTime() const = 0;
    virtual int getType() const = 0;
    virtual bool isClear() const = 0;
    virtual bool selfConstruct() = 0;
    virtual void drawUpdate() = 0;
    // The tool card (TB_CARD id) that overcomes the occupant; 0 for none.
    virtual int getToolKey() const { return 0; }

    const std::string& getBackgroundPath() const { return backgroundPath_; }
    void setBackgroundPath(const std::string& path) { backgroundPath_ = path; }

    // One gold piece worth 1.
    static eng::RefPtr<Gold> rewardCard(DungeonClass* dc);
    // rewardCount() gold pieces worth 1 each; empty when it is below 1 (or
    // there is no occupant).
    static std::vector<eng::RefPtr<CustomSprite>> rewardCards(DungeonClass* dc);

protected:
    DungeonClass() = default;

private:
    std::string backgroundPath_;
};
