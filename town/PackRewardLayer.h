#pragma once

#include "engine/ModalLayer.h"
#include "engine/RefPtr.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class CustomSprite;

// What an opened pack gave, shown so that it can be read: the items turn
// face up over the table and stay there until the player taps (or, untouched,
// for three seconds), then fly down into the town one by one; when the last
// has landed a short list of what the pack gave stays on the table until a
// tap dismisses it. While it is shown it takes every touch, so nothing of the
// table is picked up under it. The items are stored before it opens: it only
// shows them, and tells the town as each one lands and when it is gone.
class PackRewardLayer : public eng::ModalLayer {
public:
    static constexpr int TAG = 22450;              // on the town frame
    static constexpr float kFlipSeconds = 0.8f;    // turning face up
    static constexpr float kFaceUpSeconds = 3.0f;  // untouched, they stay this long
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr int MAX_LINES = 6;      // the list's lines; more are summed up in the last
    static constexpr float LIST_Y = 690.0f;  // the list's centre, on the pack table
    static constexpr int TAG_LIST_TEXT = 1;  // the lines, on the list

    enum class Phase { TURNING, FACE_UP, FLYING, LIST, CLOSED };

    using Landed = std::function<void(CustomSprite*)>;
    using Closed = std::function<void()>;
    // where(i, n): the place of item i (from 1) of n over the table.
    using Place = std::function<eng::Vec2(int, int)>;

    // lingering false (the town lesson's own pack, whose lesson talks
    // next): the items fly as soon as they are face up and no list follows.
    static eng::RefPtr<PackRewardLayer> create(const std::vector<eng::RefPtr<CustomSprite>>& items,
                                               const Place& where, Landed landed, Closed closed,
                                               bool lingering = true);

    // The list's lines for the items, in the pack's order, the same item
    // once with its number ("Weapon - Iron Sword x2", "Gear - Slayer's Helm
    // (Barbarian)", "Tool - Torch +5", "Gold +50").
    static std::vector<std::string> rewardLines(const std::vector<eng::RefPtr<CustomSprite>>& items);

    Phase getPhase() const { return phase_; }
    eng::Sprite* getList() const { return list_.get(); }
    // The tap: face up, the items go; on the list, the layer closes.
    void onTap();

protected:
    void onModalTouchBegan(eng::Touch* touch) override;

private:
    PackRewardLayer() = default;
    bool initWith(const std::vector<eng::RefPtr<CustomSprite>>& items, const Place& where);
    void landedAll();
    void sendAway();
    void showList();
    void close();

    std::vector<eng::RefPtr<CustomSprite>> items_;
    Landed landed_;
    Closed closed_;
    Phase phase_ = Phase::TURNING;
    int flying_ = 0;
    bool lingering_ = true;
    eng::RefPtr<eng::Sprite> list_;
};
