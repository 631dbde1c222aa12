/*
 * Builds a reference-counted Handable, storing both numbers and the kind unchecked.
 */
#include "cards/Handable.h"

eng::RefPtr<Handable> Handable::create(int phy, int mgc, HandableType type) {
    return eng::makeRef<Handable>(phy, mgc, type);
}
