#pragma once

#include "engine/RefPtr.h"
#include "quests/Quest.h"

// One of the quest board's four places: the main story, the side quest with
// talk, and two wanted posters. It holds at most one quest and the time on
// the quest clock from which it may draw a new one when it is empty. A plain
// object owned by the QuestManager; the quest it shows is shared with the
// account's list once accepted.
class QuestSlot {
public:
    // The longest wait a slot is ever given (after a side quest's or a
    // poster's reward). A stored time further ahead than this can only come
    // from a clock that went back (a new month, a clock set back, daylight
    // saving), and such a slot is due at once rather than in weeks.
    static constexpr int kLongestWait = 30;

    QuestSlot(int id, eng::RefPtr<Quest> quest, int time, int type);

    int getID() const { return id_; }
    Quest* getQuest() const { return quest_.get(); }
    const eng::RefPtr<Quest>& getQuestRef() const { return quest_; }
    // Takes the new quest (or none); the previous one leaves the screen.
    void setQuest(eng::RefPtr<Quest> quest);
    int getTime() const { return time_; }
    void setTime(int time) { time_ = time; }
    int getType() const { return type_; }

    // Due: empty, and the clock has reached the time (or went back past it).
    bool checkLoading(int now) const { return isDue(quest_ == nullptr, now, time_); }
    static bool isDue(bool empty, int now, int time);
    // What the slot's countdown shows: the seconds until it may draw, none
    // once it is due (a time further ahead than any wait is due at once).
    int secondsLeft(int now) const { return isDue(true, now, time_) ? 0 : time_ - now; }

private:
    int id_;
    eng::RefPtr<Quest> quest_;
    int time_;
    int type_;
};
