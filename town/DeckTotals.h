#pragma once

#include "engine/Node.h"
#include "engine/RefPtr.h"

#include <array>
#include <string>

namespace eng {
class Label;
}
class RegionClass;

// The deck page's totals at a glance: on each of the four deck tabs the
// number of cards in that deck (weapons and shields, skills, tools, food),
// and under the grid the deck's whole count beside the least a run needs.
// It reads the adventurer chosen in the pub each frame and rewrites a label
// only when its number changed, so no move of the page has to tell it.
class DeckTotals : public eng::Node {
public:
    static constexpr int TAG = 21090;         // on the deck page
    static constexpr float TOTAL_Y = 290.0f;  // the whole count, between the pack badge and Auto
    // The four decks' counts in tab order and their sum.
    struct Counts {
        std::array<int, 4> decks{};
        int total = 0;
    };
    static Counts countsOf(RegionClass* region);
    // The line under the grid: "Deck: 14 cards", or "Deck: 9 of 12 cards"
    // while the deck is short of a run's least.
    static std::string totalText(int total);

    // tabX: the tabs' centres; tabY their centres' height; totalAt where the
    // whole count stands.
    static eng::RefPtr<DeckTotals> create(const std::array<float, 4>& tabX, float tabY,
                                          const eng::Vec2& totalAt);

    eng::Label* getTabLabel(int index) const;
    eng::Label* getTotalLabel() const { return total_.get(); }
    // Reads the decks again at once (the page calls nothing; tests may).
    void refresh();
    void update(float dt) override;

private:
    DeckTotals() = default;
    bool initWith(const std::array<float, 4>& tabX, float tabY, const eng::Vec2& totalAt);

    std::array<eng::RefPtr<eng::Label>, 4> tabs_;
    eng::RefPtr<eng::Label> total_;
    Counts shown_;
    bool drawn_ = false;
};
