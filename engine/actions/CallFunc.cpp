/*
 * Runs the stored function on update, whatever the progress value; an empty function is skipped.
 */
#include "engine/actions/CallFunc.h"

namespace eng {

RefPtr<CallFunc> CallFunc::create(std::function<void()> function) {
    return RefPtr<CallFunc>(new CallFunc(std::move(function)));
}

RefPtr<Action> CallFunc::clone() const {
    return create(function_);
}

void CallFunc::update(float) {
    if (function_) function_();
}

}  // namespace eng
