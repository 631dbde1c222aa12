#pragma once

#include "engine/Button.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/TouchListener.h"
#include "engine/Vec2.h"

#include <functional>
#include <string>
#include <vector>

class Card;
class RegionClass;

// The skill screen of the pub: every skill card the selected adventurer can
// use, from the account's inventory and from the adventurer's skill deck,
// in ascending dictionary id, each as its slot face with a level-up button
// that shows the copies it holds against the copies the next level costs. A
// tap on a card opens its detail view; the button opens the level-up view.
// Created on each opening (child 22200 of the pub page) and removed on closing.
class SkillLayer : public eng::Layer {
public:
    static constexpr int TAG = 22200;
    static constexpr int PANEL_TAG = 6969;
    static constexpr int BUTTON_TAG_OFFSET = 100000;
    static constexpr int ARROW_TAG = 175483;
    static constexpr float BUTTON_ZOOM = 0.1f;
    static constexpr float TITLE_MARGIN = 10.0f;  // between a level-up button's count and its edge or arrow

    // Where card i of the list sits in the panel: x = 181 + 257 (i mod 3), y = 1129 - 354 floor(i / 3).
    static eng::Vec2 cardPosition(int index);
    // The button's "count / cost" and whether it is enabled.
    static std::string buttonText(int count, int level);
    static bool canLevelUp(int count, int level);

    static eng::RefPtr<SkillLayer> create(RegionClass* region);
    ~SkillLayer() override;

    bool initUI();
    void skillCardPlacing();
    void skillLevelUp(Card* card);
    void slotVisible(bool show);
    // Sets the card's button to its count and the cost of its level.
    void updateButton(const Card* card);
    void closeScreen();

    bool onTouchBegan(const eng::Vec2& point);
    void onTouchMoved(const eng::Vec2& point);
    void onTouchEnded(const eng::Vec2& point);

    // What the pub does when the screen closes (uncover the pub).
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    RegionClass* getRegionClass() const { return region_.get(); }
    const std::vector<eng::RefPtr<Card>>& getCards() const { return cards_; }
    eng::Sprite* getPanel() const { return panel_.get(); }
    eng::Button* getBackButton() const { return back_.get(); }
    eng::Button* getLevelUpButton(int refID) const;
    Card* getShownCard(int refID) const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

private:
    SkillLayer() = default;
    bool isCovered() const;  // a detail view or the level-up view is open

    eng::RefPtr<RegionClass> region_;
    std::vector<eng::RefPtr<Card>> cards_;
    eng::RefPtr<Card> touched_;
    eng::RefPtr<eng::Sprite> panel_;
    eng::RefPtr<eng::Button> back_;
    eng::RefPtr<eng::TouchListener> listener_;
    std::function<void()> closeHandler_;
};
