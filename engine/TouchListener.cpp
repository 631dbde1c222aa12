/*
 * Hands out heap-made touch listeners already held by a RefPtr.
 */
#include "engine/TouchListener.h"

namespace eng {

RefPtr<TouchListener> TouchListener::create() {
    return RefPtr<TouchListener>(new TouchListener());
}

}  // namespace eng
