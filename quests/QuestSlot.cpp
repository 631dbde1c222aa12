/*
 * Swaps the quest a board slot holds and decides when an empty slot may draw again.
 */
#include "quests/QuestSlot.h"

#include <utility>

QuestSlot::QuestSlot(int id, eng::RefPtr<Quest> quest, int time, int type)
    : id_(id), quest_(std::move(quest)), time_(time), type_(type) {}

void QuestSlot::setQuest(eng::RefPtr<Quest> quest) {
    // Setting the same quest again must not take it off the screen.
    if (quest_ && quest_ != quest) quest_->removeFromParentAndCleanup(true);
    quest_ = std::move(quest);
}

bool QuestSlot::isDue(bool empty, int now, int time) {
    if (!empty) return false;
    return now >= time || time - now > kLongestWait;
}
