#pragma once

#include "engine/Button.h"
#include "engine/ModalLayer.h"
#include "engine/RefPtr.h"

#include <functional>

class Card;
class CustomSprite;
class DetailSprite;

// The level-up view of the skill screen: the card's detail face as it is and
// as it would be one level up, with close and "Upgrade". Upgrading is the
// SkillLevelUp action on the owned card; the view then shows the card with
// its new count and level, and the screen that opened it hears of the
// level-up and of the closing through the two hooks it sets.
class LevelUpLayer : public eng::ModalLayer {
public:
    static constexpr int TAG = 31234;

    // The title word of a card type ("Weapon ", "skill ", "tool "), empty for others.
    static const char* titleWord(int cardType);

    // A view of the card (kind 0); empty for gear (kind 1), for a card type
    // without a title word, or when a picture is missing.
    static eng::RefPtr<LevelUpLayer> create(CustomSprite* item, int kind);
    ~LevelUpLayer() override;

    bool initUI();
    // Performs the level-up (SkillLevelUp) and shows the card with its new
    // count and level; false when it was not raised.
    bool levelUp();

    // Called with the shown card after a stored level-up, and when the view closes.
    void setOnLevelUp(std::function<void(Card*)> hook) { onLevelUp_ = std::move(hook); }
    void setOnClose(std::function<void()> hook) { onClose_ = std::move(hook); }

    Card* getCard() const { return card_.get(); }
    DetailSprite* getBeforeFace() const { return before_.get(); }
    DetailSprite* getAfterFace() const { return after_.get(); }
    eng::Button* getCloseButton() const { return close_.get(); }
    eng::Button* getUpgradeButton() const { return upgrade_.get(); }

    void cleanup() override;

private:
    LevelUpLayer() = default;
    void closeView();

    eng::RefPtr<Card> card_;
    int kind_ = 0;
    eng::RefPtr<DetailSprite> before_;
    eng::RefPtr<DetailSprite> after_;
    eng::RefPtr<eng::Button> close_;
    eng::RefPtr<eng::Button> upgrade_;
    std::function<void(Card*)> onLevelUp_;
    std::function<void()> onClose_;
};
