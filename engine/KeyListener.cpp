/*
 * Creates key listeners; the private constructor makes create() the way to get one.
 */
#include "engine/KeyListener.h"

namespace eng {

RefPtr<KeyListener> KeyListener::create() {
    return RefPtr<KeyListener>(new KeyListener());
}

}  // namespace eng
