/*
 * Keeps one message and a countdown: show() sets both, elapse() runs the time down, and draw()
 * paints the text over a dark strip while time is left. The label and strip are made on the first
 * draw that needs them, then reused.
 */
#include "engine/WindowNotice.h"

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"

namespace eng {

WindowNotice::WindowNotice() = default;
WindowNotice::~WindowNotice() = default;

void WindowNotice::show(const std::string& text) {
    text_ = text;
    left_ = SHOW_SECONDS;
    // Before the first draw there is no label; draw() then builds it from text_.
    if (label_) label_->setString(text_);
}

void WindowNotice::elapse(double seconds) {
    left_ -= seconds;
}

void WindowNotice::draw(Renderer& renderer, float designWidth) {
    if (!isShowing() || text_.empty()) return;
    if (!label_) {
        label_ = Label::createWithTTF(text_, "fonts/bold.otf", 34);
        if (!label_) return;
        label_->setMaxLineWidth(designWidth - 80);
        label_->enableOutline(Color4B(0, 0, 0, 255), 2);
        backing_ = LayerColor::create(Color4B(0, 0, 0, 170), 1, 1);
    }
    Size size = label_->getContentSize();
    label_->setPosition(designWidth / 2, 60 + size.height / 2);
    // The strip reaches 20 units past the text at each side and 10 above and below.
    backing_->setContentSize(Size(size.width + 40, size.height + 20));
    backing_->setPosition(designWidth / 2 - size.width / 2 - 20, 50);
    Transform identity;
    backing_->visit(renderer, identity, 255, Color3B::WHITE);
    label_->visit(renderer, identity, 255, Color3B::WHITE);
}

}  // namespace eng
