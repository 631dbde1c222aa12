#pragma once

#include "engine/Button.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"

class MapLayer;

// The infinity tower's panel on the map page: the best record, the rewards
// that wait at the end of the record's block of five floors (lying as a
// loose pile on the reward picture), "Try!" that starts a tower run and the
// back button. It sits on the map page, which it asks to start the run and
// to close it.
class InfinityLayer : public eng::Layer {
public:
    static constexpr int TAG = 388264;

    // Tags of the panel's parts.
    enum Tags {
        TAG_PANEL = 1,
        TAG_REWARD = 2,
        TAG_RECORD = 3,
        TAG_RECORD_LABEL = 4,
        TAG_TRY = 5,
        TAG_BACK = 6,
        TAG_REWARD_TITLE = 7,
        TAG_RECORD_TITLE = 8,
    };

    static eng::RefPtr<InfinityLayer> create();
    ~InfinityLayer() override;

    // Lays the pictures of the next block's rewards on the node.
    void loadClearReward(eng::Node* node);
    // The floor whose block the next clear pays: the next multiple of five
    // above the record (7 gives 10, 10 gives 15).
    static int nextRewardFloor(int record) { return record + 5 - record % 5; }

    int getRecord() const { return record_; }
    eng::Button* getTryButton() const { return tryButton_.get(); }

private:
    InfinityLayer() = default;
    bool init() override;
    MapLayer* getMapLayer() const;
    void onTry();

    int record_ = 0;
    eng::RefPtr<eng::Button> tryButton_;
};
