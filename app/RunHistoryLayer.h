#pragma once

#include "battle/RunHistory.h"
#include "engine/Button.h"
#include "engine/ModalLayer.h"
#include "engine/ScrollView.h"

#include <string>

// The record of runs, opened from the settings panel: the totals (runs,
// clears, the best tower floor) over the list of the last 100 runs, newest
// first, two lines each (where and how it ended; who, the rooms reached, the
// gold taken home and the date), in a list that scrolls. It takes every
// touch while open; close or the back key fades it out. It stands over the
// settings under the overlay tag (55000), so the panel waits for it.
class RunHistoryLayer : public eng::ModalLayer {
public:
    static constexpr int TAG = 55000;
    static constexpr float FADE_SECONDS = 0.3f;

    // The runs and totals read from the save.
    static eng::RefPtr<RunHistoryLayer> create(const std::vector<RunHistory::Entry>& runs,
                                               const RunHistory::Totals& totals);
    // Opens it on the parent (z 31, tag 55000, fading in).
    static RunHistoryLayer* showOn(eng::Node* parent);

    // The page's texts.
    static std::string totalsText(const RunHistory::Totals& totals);
    static std::string headText(const RunHistory::Entry& run);
    static std::string detailText(const RunHistory::Entry& run);

    void close();
    eng::Button* getCloseButton() const { return closeButton_.get(); }
    eng::ScrollView* getList() const { return list_.get(); }
    size_t getRowCount() const { return rows_; }

private:
    RunHistoryLayer() = default;
    bool initWith(const std::vector<RunHistory::Entry>& runs, const RunHistory::Totals& totals);

    eng::RefPtr<eng::Button> closeButton_;
    eng::RefPtr<eng::ScrollView> list_;
    size_t rows_ = 0;
};
