#pragma once

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Vec2.h"

#include <functional>
#include <vector>

class Account;
class CustomSprite;

// The pack table of the pub (child 22400 of the pub page): the owned card
// packs and gear packs lie on it, at most eight of the top of the pile with
// the count of those under it. A pack dragged above the middle of the
// screen is opened (PackOpening): it rises and fades, then its items turn
// face up until a tap and fly off the screen, each one landing in the
// account as it leaves, and a list of what came stays until a tap; one let go lower goes back onto the table,
// drawn on top. The back button closes the table. What the town refreshes when a pack was opened, when an
// item lands and when the table closes comes through its handlers.
class PackTableLayer : public eng::Layer {
public:
    static constexpr int TAG = 22400;
    static constexpr int TAG_BACK = 22401;
    static constexpr int TAG_COUNT = 22402;  // how many packs wait under those on the table
    // The packs that lie on the table at most: the top of the pile, the
    // rest under them (see updateInventoryCardPack).
    static constexpr int PACKS_SHOWN = 8;
    static constexpr float FADE_SECONDS = 0.3f;
    static constexpr int FLIGHT_Z = 10;

    // Reward item i (from 1) of n on the screen of the width.
    static eng::Vec2 rewardPosition(int index, int count, float width);
    // A pack dropped at y opens only above the middle of the screen.
    static bool opensPackAt(float y, float height) { return y > height / 2; }

    // The hidden table of the account's packs; the opened items fly over
    // `flightLayer` (the town, above its pages). Empty when a picture is missing.
    static eng::RefPtr<PackTableLayer> create(Account* account, eng::Node* flightLayer);

    // Lays the top of the pile: packs not yet on the table come onto it.
    void updateInventoryCardPack();
    // The running animations of the owned card packs and the items still flying.
    int getCardPackNumberOfAction() const;
    // Touches (the town hands them over while the table is open).
    void touchBegan(const eng::Vec2& point);
    void touchMoved(const eng::Vec2& point);
    void touchEnded(const eng::Vec2& point);
    // What is held goes back onto the table (a touch taken away).
    void cancelSelection();
    // Shows the opened items (PackRewardLayer over the flight layer): face
    // up until a tap, their flight, then the list of what came; not
    // lingering, they fly at once and no list follows.
    void createReward(const std::vector<eng::RefPtr<CustomSprite>>& items, bool lingering = true);
    CustomSprite* getSelected() const { return selected_.get(); }
    void clearSelection();
    // The town lesson's own drop: its pack's items fly at once (the lesson
    // writes its flag before the open, so the flag cannot tell).
    void setLessonDrop(bool lesson) { lessonDrop_ = lesson; }

    // Called after an opening was stored (or refused), when an item lands,
    // and when the back button closes the table.
    void setOpenHandler(std::function<void()> handler) { openHandler_ = std::move(handler); }
    void setArrivalHandler(std::function<void(CustomSprite*)> handler) {
        arrivalHandler_ = std::move(handler);
    }
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

private:
    PackTableLayer() = default;
    bool initWithAccount(Account* account, eng::Node* flightLayer);
    void land(CustomSprite* item);

    Account* account_ = nullptr;
    eng::Node* flightLayer_ = nullptr;  // not owned: the town that holds the table
    // The pack held, its place before the drag and the touch's start.
    eng::RefPtr<CustomSprite> selected_;
    eng::Vec2 origin_;
    eng::Vec2 touchStart_;
    int flyingItems_ = 0;  // opened items still on their way
    std::function<void()> openHandler_;
    bool lessonDrop_ = false;
    std::function<void(CustomSprite*)> arrivalHandler_;
    std::function<void()> closeHandler_;
};
