#pragma once

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Layer.h"

class GameScene;

// The offer of the run's one revival, for 5 diamonds, after the adventurer
// died: a countdown from 5 that refuses by itself when it runs out. Reviving
// restores the adventurer in the room; refusing ends the run.
class RevivalLayer : public eng::Layer {
public:
    static constexpr int TAG_PANEL = 6974;
    static constexpr int TAG_COUNT = 6974;  // the number, on the panel
    static constexpr int TAG_DIAMOND = 74;
    static constexpr int kPrice = 5;

    static eng::RefPtr<RevivalLayer> create(GameScene* scene);

    void chooseRevival();
    void chooseCancel();
    void closeLayer();
    void timeScheduleCallback(float dt);

    int getCount() const { return count_; }
    eng::Button* getReviveButton() const { return reviveButton_.get(); }
    eng::Button* getRefuseButton() const { return refuseButton_.get(); }
    eng::Label* getCountLabel() const { return countLabel_.get(); }

private:
    RevivalLayer() = default;
    bool initWithScene(GameScene* scene);
    void showCount();

    GameScene* scene_ = nullptr;  // the battle this layer sits in (it outlives the layer)
    int count_ = 5;
    bool closing_ = false;
    eng::RefPtr<eng::Button> reviveButton_;
    eng::RefPtr<eng::Button> refuseButton_;
    eng::RefPtr<eng::Label> countLabel_;
};
