/*
 * Keeps five outlined labels, one per deck tab and one for the whole deck, in step with the
 * selected adventurer by polling. Each frame update calls refresh, which turns the account's
 * selected index into a region, counts it through countsOf and compares the result with the
 * snapshot in shown_. Labels are rewritten only when a number differs. initWith has to create the
 * labels before its first refresh, because refresh writes to them.
 */
#include "town/DeckTotals.h"

#include "battle/RegionClass.h"
#include "db/Account.h"
#include "world/MapLayer.h"

#include "engine/Label.h"

namespace {

const char* const kBold = "fonts/bold.otf";
const eng::Color4B kEdge(40, 28, 16, 255);
const eng::Color4B kWhole(245, 240, 225, 255);
const eng::Color4B kShort(255, 150, 120, 255);

}  // namespace

// A null region yields zeros, so having no selection shows as an empty deck. The total is asked of
// MapLayer, which also supplies the minimum it is compared with, and is not added up from the four
// sizes.
DeckTotals::Counts DeckTotals::countsOf(RegionClass* region) {
    Counts counts;
    if (!region) return counts;
    counts.decks = {
        static_cast<int>(region->getGearCards().size()), static_cast<int>(region->getSkillCards().size()),
        static_cast<int>(region->getToolCards().size()), static_cast<int>(region->getFoodCards().size())};
    counts.total = MapLayer::getDeckCardCount(region);
    return counts;
}

std::string DeckTotals::totalText(int total) {
    // A total equal to the minimum already takes the plain form.
    if (total < MapLayer::DEFAULT_DECK_MINIMUM)
        return "Deck: " + std::to_string(total) + " of " + std::to_string(MapLayer::DEFAULT_DECK_MINIMUM) +
               " cards";
    return "Deck: " + std::to_string(total) + (total == 1 ? " card" : " cards");
}

eng::RefPtr<DeckTotals> DeckTotals::create(const std::array<float, 4>& tabX, float tabY,
                                           const eng::Vec2& totalAt) {
    eng::RefPtr<DeckTotals> totals(new DeckTotals());
    if (!totals->initWith(tabX, tabY, totalAt)) return nullptr;
    return totals;
}

bool DeckTotals::initWith(const std::array<float, 4>& tabX, float tabY, const eng::Vec2& totalAt) {
    if (!Node::init()) return false;
    for (size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i] = eng::Label::createWithTTF("0", kBold, 37, eng::Size(), eng::TextHAlignment::RIGHT);
        if (!tabs_[i]) return false;
        tabs_[i]->enableOutline(kEdge, 4);
        // (The town readies its fonts while it loads: these are of its list.)
        // In the tab's lower right corner, clear of its picture in the middle.
        tabs_[i]->setAnchorPoint(eng::Vec2(1, 0.5f));
        // With the anchor on the right edge, longer numbers grow to the left: a tab centred at 200
        // keeps its number's right edge at 300.
        tabs_[i]->setPosition(tabX[i] + 100, tabY - 22);
        addChild(tabs_[i], 1);
    }
    total_ = eng::Label::createWithTTF("", kBold, 37, eng::Size(), eng::TextHAlignment::CENTER);
    if (!total_) return false;
    total_->enableOutline(kEdge, 4);
    total_->setPosition(totalAt);
    addChild(total_, 1);
    refresh();
    scheduleUpdate();
    return true;
}

eng::Label* DeckTotals::getTabLabel(int index) const {
    return index >= 0 && index < static_cast<int>(tabs_.size()) ? tabs_[static_cast<size_t>(index)].get()
                                                                : nullptr;
}

void DeckTotals::refresh() {
    Account* account = Account::getInstance();
    const auto& regions = account->getRegions();
    const int index = account->getSelectedCharacter();
    // An index outside the list, such as -1, leaves the region null.
    RegionClass* region = index >= 0 && index < static_cast<int>(regions.size())
                              ? regions[static_cast<size_t>(index)].get()
                              : nullptr;
    const Counts counts = countsOf(region);
    // A fresh shown_ is all zeros, so without drawn_ an empty deck would match it at once and the
    // total label would stay blank.
    if (drawn_ && counts.decks == shown_.decks && counts.total == shown_.total) return;
    drawn_ = true;
    shown_ = counts;
    for (size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->setString(std::to_string(counts.decks[i]));
    total_->setString(totalText(counts.total));
    // This is the same strict comparison as in totalText, so colour and wording change together.
    total_->setTextColor(counts.total < MapLayer::DEFAULT_DECK_MINIMUM ? kShort : kWhole);
}

void DeckTotals::update(float /*dt*/) {
    refresh();
}
