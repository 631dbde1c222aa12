#pragma once

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Vec2.h"
#include "quests/Quest.h"

#include <functional>

namespace eng {
class Button;
class Sprite;
}  // namespace eng

// The guide quest's panel during the town tour: the ordinary panel's content
// with buttons that only the tour's own touch handling presses, so the player
// can do nothing but the lesson's step ("Add to map", later "Get reward").
class QuestAcceptLayerForTutorial : public eng::Layer {
public:
    static constexpr int TAG = 24020;
    static constexpr int TAG_SHORT = 6666;
    static constexpr int TAG_LONG = 7777;

    static eng::RefPtr<QuestAcceptLayerForTutorial> create(Quest* quest);

    static const char* shortTitleFor(int state);
    static const char* longTitleFor(int state);

    // A touch handed over by the town tour, in the panel's coordinates: true
    // when it accepted the offered quest or collected the complete one's reward.
    bool touchBegan(const eng::Vec2& point);
    // Pays the guide quest when the main slot holds it; false otherwise.
    bool successReward();

    // Told after the quest changed, so the quest screen and the map rebuild.
    void setChangeListener(std::function<void(Quest*)> changed) { changed_ = std::move(changed); }

    Quest* getQuest() const { return quest_.get(); }
    eng::Button* getShortButton() const { return short_.get(); }
    eng::Button* getLongButton() const { return long_.get(); }

    void cleanup() override;

private:
    QuestAcceptLayerForTutorial() = default;
    bool initWithQuest(Quest* quest);
    void closeThen(std::function<void()> then);

    eng::RefPtr<Quest> quest_;
    eng::RefPtr<eng::Sprite> stamp_;
    eng::RefPtr<eng::Button> cancel_;
    eng::RefPtr<eng::Button> short_;
    eng::RefPtr<eng::Button> long_;
    std::function<void(Quest*)> changed_;
    bool closing_ = false;
};
