/*
 * Creates peek listeners, which start with no onInspect callback set.
 */
#include "engine/PeekListener.h"

namespace eng {

RefPtr<PeekListener> PeekListener::create() {
    return RefPtr<PeekListener>(new PeekListener());
}

}  // namespace eng
