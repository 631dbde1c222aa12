#pragma once

#include "engine/Layer.h"
#include "engine/TouchListener.h"

namespace eng {

class Touch;

// A full-screen overlay that takes every touch until it closes: a pop-up, a
// settings panel, a detail view, a talk. While it is shown, a touch that
// begins is heard only by the layer and the nodes below it (its buttons);
// nothing drawn behind or around it, and no screen's fixed-priority listener,
// hears one (see EventDispatcher). The layer claims each such touch itself and
// hands it to onModalTouchBegan and the rest, which do nothing unless a layer
// acts on touches of its own (a talk moves on). Hidden, it takes nothing.
class ModalLayer : public Layer {
public:
    static RefPtr<ModalLayer> create();
    bool init() override;

protected:
    ModalLayer() = default;
    virtual void onModalTouchBegan(Touch* /*touch*/) {}
    virtual void onModalTouchMoved(Touch* /*touch*/) {}
    virtual void onModalTouchEnded(Touch* /*touch*/) {}

private:
    enum Phase { BEGAN, MOVED, ENDED };
    bool takeTouch(Phase phase, Touch* touch);

    RefPtr<TouchListener> modal_;
};

}  // namespace eng
