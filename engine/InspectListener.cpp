/*
 * Creates InspectListener objects, each handed out in a RefPtr.
 */
#include "engine/InspectListener.h"

namespace eng {

RefPtr<InspectListener> InspectListener::create() {
    return RefPtr<InspectListener>(new InspectListener());
}

}  // namespace eng
