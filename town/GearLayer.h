#pragma once

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/TouchListener.h"
#include "engine/Vec2.h"

#include <functional>
#include <string>
#include <vector>

class Gear;
class RegionClass;

// The gear screen of the pub: the selected adventurer's figure with its six
// gear slots (head, shoulder, body and three artifacts) and a paged bag of the
// unworn gear the adventurer's class may wear. Gear is put on by dragging it
// from the bag onto the figure and taken off by dragging it down into the
// bag; a refused drop shakes it back. A tap opens the gear's detail view. The
// account's bag list holds exactly the gear nobody wears: every move changes
// the lists and stores the wearers of the gear it moves in one transaction,
// and a move the save refuses is not made. Created once with the pub page
// (child 22500) and hidden while closed; the page survives closing.
class GearLayer : public eng::Layer {
public:
    static constexpr int TAG = 22500;
    static constexpr int PAGE_LABEL_TAG = 103;
    static constexpr int BACK_TAG = 100;
    static constexpr int PREVIOUS_TAG = 101;
    static constexpr int NEXT_TAG = 102;
    static constexpr int GEAR_Z = 50;
    static constexpr int GEAR_HELD_Z = 55;
    static constexpr int GEAR_SLIDING_Z = 52;
    static constexpr int PER_PAGE = 8;
    static constexpr float BAG_HALF_SIDE = 85.0f;  // a bag slot's half side, for the wheel's area

    // What a touch holds: none, a worn slot, or the bag.
    enum Selection : int {
        SELECT_NOTHING = 0,
        SELECT_HEAD = 1,
        SELECT_SHOULDER = 2,
        SELECT_BODY = 3,
        SELECT_ARTIFACT_0 = 4,
        SELECT_ARTIFACT_1 = 5,
        SELECT_ARTIFACT_2 = 6,
        SELECT_BAG = 7,
    };

    static eng::RefPtr<GearLayer> create();
    // The gear screen of the running town, when it is open on an adventurer.
    static GearLayer* findOpen();
    ~GearLayer() override;

    // ---- Rules of the layout (plain arithmetic) --------------------------------
    // Grid place of bag gear i: x = 179 + 180 (i mod 4), y = 319 when bit 2 of i is set, else 499.
    static eng::Vec2 bagPosition(int index);
    // Whether bag gear i of n shows on the page.
    static bool isOnPage(int index, int count, int page);
    // The last page as the list rebuild counts it ((n - 1) / 8 + 1) and as the buttons do (max(1, ceil(n /
    // 8))).
    static int lastPageFor(int count);
    static int pageLimitFor(int count);
    // How long a refused gear takes back to its origin after a drag of d px.
    static float returnSeconds(float distance);
    // The screen place of a selection kind's slot (1 head ... 6 artifact 2).
    static eng::Vec2 slotPosition(int selection);
    // The artifact slot a dropped artifact goes to: the placeholder it lies
    // on (-1: none), else the first empty slot, else slot 2.
    static int artifactSlotFor(int placeholder, const bool taken[3]);
    static std::string pageText(int page, int lastPage);

    // ---- The screen ----------------------------------------------------------------
    // Opens the screen for the adventurer: the figure, the worn gear, the bag.
    void setRegionClass(RegionClass* region);
    RegionClass* getRegionClass() const { return region_.get(); }
    bool initUI();
    void initData();
    void releaseData();

    // The touch of the screen; began answers whether a gear was taken.
    bool onTouchBegan(const eng::Vec2& point);
    void onTouchMoved(const eng::Vec2& point);
    void onTouchEnded(const eng::Vec2& point);

    void selectedGearEnd(bool animated);
    void shakeGear(int distance);
    void replaceInventory(bool added);
    void visibleInventory();
    void updatePage(bool next);
    void setEnabledPageButton();
    // Rebuilds the bag after gear was acquired elsewhere (only while shown),
    // with its page count, label and arrows.
    void refreshInventory();
    // Destroys the gear with the id for dust (the disassembly confirmation's
    // call): from the bag, from a slot, or from wherever the account holds it.
    // False, with nothing changed or paid, when no such gear is owned.
    bool gearDisassembly(int gearID);
    // The back button: refused under the gear's detail view and the disassembly confirmation.
    void closeScreen();

    // What the pub does when the screen closes (uncover the pub, redraw its figure).
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    int getPage() const { return page_; }
    int getLastPage() const { return lastPage_; }
    float getDropLine() const { return dropLine_; }
    const std::vector<eng::RefPtr<Gear>>& getBag() const { return bag_; }
    Gear* getSelectedGear() const { return selected_.get(); }
    int getSelection() const { return selection_; }
    eng::Button* getBackButton() const { return back_.get(); }
    eng::Button* getPreviousButton() const { return previous_.get(); }
    eng::Button* getNextButton() const { return next_.get(); }
    eng::Label* getPageLabel() const { return pageLabel_.get(); }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

private:
    GearLayer() = default;
    Gear* wornGear(int selection) const;
    void equipFromBag(const eng::Vec2& point, float distance);
    void takeOff(float distance);
    void placeGear(Gear* gear, const eng::Vec2& at, bool visible);
    bool isCovered() const;  // a detail view or a disassembly confirmation is open
    int placeholderUnder(const eng::Vec2& point) const;

    eng::RefPtr<RegionClass> region_;
    eng::RefPtr<Gear> selected_;
    eng::Vec2 origin_;
    eng::Vec2 touchStart_;
    bool tap_ = false;
    int selection_ = SELECT_NOTHING;
    std::vector<eng::RefPtr<Gear>> bag_;
    int page_ = 1;
    int lastPage_ = 1;
    float dropLine_ = -1.0f;

    eng::RefPtr<eng::Button> back_;
    eng::RefPtr<eng::Button> previous_;
    eng::RefPtr<eng::Button> next_;
    eng::RefPtr<eng::Label> pageLabel_;
    eng::RefPtr<eng::TouchListener> listener_;
    std::function<void()> closeHandler_;
};
