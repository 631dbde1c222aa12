/*
 * Registers one swallowing, modal touch listener for the layer and sends its three callbacks
 * through takeTouch, which picks the virtual handler to run.
 */
#include "engine/ModalLayer.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Touch.h"

namespace eng {

RefPtr<ModalLayer> ModalLayer::create() {
    RefPtr<ModalLayer> layer(new ModalLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool ModalLayer::init() {
    if (!Layer::init()) return false;
    if (modal_) return true;  // a subclass's init may come here twice
    modal_ = TouchListener::create();
    modal_->setSwallowTouches(true);
    modal_->setModal(true);
    // A plain pointer, because the layer owns modal_ and modal_ owns the callbacks: a RefPtr
    // captured here would close a cycle and keep the layer alive.
    ModalLayer* self = this;
    modal_->onTouchBegan = [self](Touch* touch, Event*) { return self && self->takeTouch(BEGAN, touch); };
    modal_->onTouchMoved = [self](Touch* touch, Event*) {
        if (self) self->takeTouch(MOVED, touch);
    };
    modal_->onTouchEnded = [self](Touch* touch, Event*) {
        if (self) self->takeTouch(ENDED, touch);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(modal_, this);
    return true;
}

bool ModalLayer::takeTouch(Phase phase, Touch* touch) {
    // Visibility matters only when a touch begins; one already claimed still gets its moves and
    // its end if the layer is hidden meanwhile.
    if (phase == BEGAN && !isVisibleInTree()) return false;
    RefPtr<ModalLayer> hold = refOf(this);  // a handler may close the layer
    switch (phase) {
        case BEGAN:
            onModalTouchBegan(touch);
            break;
        case MOVED:
            onModalTouchMoved(touch);
            break;
        case ENDED:
            onModalTouchEnded(touch);
            break;
    }
    return true;
}

}  // namespace eng
