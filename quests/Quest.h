#pragma once

#include "engine/Sprite.h"
#include "quests/Talk.h"

#include <string>
#include <vector>

// The kind of a quest, as the quest table stores it. A row of type
// QUEST_NONE is never built, so it is never offered.
enum QuestType : int {
    QUEST_MAIN = 0,    // the main story, chained by the previous quest's id
    QUEST_SUB = 1,     // a side quest with story talk
    QUEST_WANTED = 2,  // a wanted poster, without talk
    QUEST_NONE = 99999,
};

// A quest the player is offered or has accepted: where it sends the player
// (a dungeon, and the stage whose clear completes it), the gold it pays, its
// place in the story chain, its state (-1 offered, 0 in progress, 1 complete)
// and its story lines. It is a sprite because the quest board shows wanted
// posters and side quests by their own picture; a main quest has none (its
// portrait comes from getQuestSprite). An offered quest has id -1; once
// accepted it carries the id of its quest-list row.
class Quest : public eng::Sprite {
public:
    static constexpr int kOffered = -1;
    static constexpr int kInProgress = 0;
    static constexpr int kComplete = 1;

    // Builds the quest and its picture; none when the type is not one that
    // can be shown or its picture is missing.
    static eng::RefPtr<Quest> createQuest(int id, int refID, const std::string& title,
                                          const std::string& summary, const std::string& imagePath,
                                          int prevQuest, int gold, int dungeon, int target, int state,
                                          QuestType type);

    bool selfConstruct();
    // A new sprite of the quest's picture (the portrait of a main quest).
    eng::RefPtr<eng::Sprite> getQuestSprite() const;

    bool isClear() const { return state_ == kComplete; }
    int getTalkCount(TalkTiming timing) const;

    const std::vector<eng::RefPtr<Talk>>& getTalks() const { return talks_; }
    void addTalk(const eng::RefPtr<Talk>& talk);

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    int getRefID() const { return refID_; }
    const std::string& getTitle() const { return title_; }
    const std::string& getSummary() const { return summary_; }
    const std::string& getImagePath() const { return imagePath_; }
    int getPrevQuest() const { return prevQuest_; }
    int getGold() const { return gold_; }
    int getDungeon() const { return dungeon_; }
    int getTarget() const { return target_; }
    int getState() const { return state_; }
    void setState(int state) { state_ = state; }
    QuestType getType() const { return type_; }

private:
    Quest() = default;

    int id_ = -1;
    int refID_ = -1;
    std::string title_;
    std::string summary_;
    std::string imagePath_;
    int prevQuest_ = -1;
    int gold_ = 0;
    int dungeon_ = -1;
    int target_ = -1;
    int state_ = kOffered;
    QuestType type_ = QUEST_NONE;
    std::vector<eng::RefPtr<Talk>> talks_;
};
