#pragma once

#include "engine/Button.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Vec2.h"

#include <functional>
#include <string>

class Account;
class RegionClass;

// The character pub of the town: the account's adventurers stand in a row
// that scrolls sideways, the one in the middle highlighted with its name,
// total stats and worn gear. A swipe or a tap beside the row moves it by one
// (wrapping round at both ends), a tap on a neighbour brings it to the
// middle, and the choice button makes the middle adventurer the selected one
// for the town, the deck page and the dungeon. Child 22300 of the pub page;
// created once, hidden, and shown by the pub's character entrance.
class CharacterLayer : public eng::Layer {
public:
    static constexpr int TAG = 22300;
    static constexpr int TAG_NAME = 1000;
    static constexpr int TAG_CAPTIONS = 1001;
    static constexpr int TAG_STATS = 1002;
    static constexpr int TAG_CHOICE = 2000;
    static constexpr int TAG_ARMOUR_SLOT = 3000;    // + 0 head, 1 shoulder, 2 body
    static constexpr int TAG_ARMOUR_SHOWN = 3100;   // + the same
    static constexpr int TAG_ARTIFACT_SLOT = 3200;  // + artifact 0 to 2
    static constexpr int TAG_ARTIFACT_SHOWN = 3300;
    static constexpr float ROW_STEP = 440.0f;
    static constexpr float ROW_Y = 505.0f;
    static constexpr float MOVE_SECONDS = 0.3f;
    static constexpr float SWIPE_MIN = 50.0f;      // a swipe begun on a figure moves the row beyond this
    static constexpr float TOUCH_LEAVES = 100.0f;  // a finger this far away lets the figure go
    static constexpr float WHEEL_SWIPE = 60.0f;    // the swipe one notch of the mouse wheel makes

    static eng::RefPtr<CharacterLayer> create();

    // ---- Rules of the row -----------------------------------------------------
    // Where adventurer i stands while index is in the middle.
    static float rowX(int i, int index, float width);
    // The index after a step, wrapping round at both ends of n adventurers.
    static int stepIndex(int index, int n, bool next);
    // A stat line: "-" below 1, else the number.
    static std::string statText(int value);

    bool initUI();
    void initCharacter();
    void viewCharacterInformation();
    void characterPositionAction();
    void scrollAction(bool next);
    bool checkRunningAction() const;
    bool onTouchBegan(const eng::Vec2& point);
    void onTouchMoved(const eng::Vec2& point);
    void onTouchEnded(const eng::Vec2& point);
    void closeLayer();

    // The town's part: before the selection changes (the deck page lets go
    // of the old adventurer's cards) and after the pub closes.
    void setChoiceHandler(std::function<void()> handler) { choiceHandler_ = std::move(handler); }
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    int getIndex() const { return index_; }
    RegionClass* getTouchedCharacter() const { return touched_; }
    eng::Button* getChoiceButton() const { return choice_.get(); }
    eng::Button* getBackButton() const { return back_.get(); }

private:
    CharacterLayer() = default;
    bool init() override;
    void removeShownGear();
    void choose();
    void leave();
    RegionClass* regionAt(int index) const;
    bool wheelSwipe(int toward, const eng::Vec2& pointer, eng::Vec2& from, eng::Vec2& to) const;

    Account* account_ = nullptr;
    int index_ = 0;
    RegionClass* touched_ = nullptr;
    eng::Vec2 touchStart_;
    eng::RefPtr<eng::Button> choice_;
    eng::RefPtr<eng::Button> back_;
    std::function<void()> choiceHandler_;
    std::function<void()> closeHandler_;
};
