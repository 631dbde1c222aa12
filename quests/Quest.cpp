/*
 * Builds a quest as a sprite whose picture depends on its type, and keeps its talk lines. A quest
 * whose picture setup fails is dropped and the caller gets null.
 */
#include "quests/Quest.h"

#include "engine/Log.h"

eng::RefPtr<Quest> Quest::createQuest(int id, int refID, const std::string& title, const std::string& summary,
                                      const std::string& imagePath, int prevQuest, int gold, int dungeon,
                                      int target, int state, QuestType type) {
    eng::RefPtr<Quest> quest(new Quest());
    quest->id_ = id;
    quest->refID_ = refID;
    quest->title_ = title;
    quest->summary_ = summary;
    quest->imagePath_ = imagePath;
    quest->prevQuest_ = prevQuest;
    quest->gold_ = gold;
    quest->dungeon_ = dungeon;
    quest->target_ = target;
    quest->state_ = state;
    quest->type_ = type;
    // Must come after the fields are set, because it reads the type and image path.
    if (!quest->selfConstruct()) return nullptr;
    return quest;
}

bool Quest::selfConstruct() {
    switch (type_) {
        case QUEST_MAIN:
            return init();
        case QUEST_SUB:
            // For side quests and posters the image path is a prefix to which a file name is
            // added; getQuestSprite uses it whole, as a main quest needs.
            return initWithFile(imagePath_ + "quest_mini.png");
        case QUEST_WANTED:
            if (!initWithFile(imagePath_ + "wanted.png")) return false;
            setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            return true;
        case QUEST_NONE:
            // Fails quietly, unlike an unknown value, which falls out of the switch and is logged.
            return false;
    }
    // A type this build does not know has no marker and no board slot.
    eng::log("Quest type error : %d (quest %d)", static_cast<int>(type_), refID_);
    return false;
}

eng::RefPtr<eng::Sprite> Quest::getQuestSprite() const {
    return eng::Sprite::create(imagePath_);
}

int Quest::getTalkCount(TalkTiming timing) const {
    int count = 0;
    for (const eng::RefPtr<Talk>& talk : talks_)
        if (talk->getTiming() == timing) ++count;
    return count;
}

void Quest::addTalk(const eng::RefPtr<Talk>& talk) {
    // Null lines are dropped here, which lets getTalkCount dereference each entry unchecked.
    if (talk) talks_.push_back(talk);
}
