/*
 * Creates fixed stat bonuses. A copy is a separate object, so changing its value leaves the source
 * untouched; a null source gives null.
 */
#include "gear/PassiveStatStatic.h"

eng::RefPtr<PassiveStatStatic> PassiveStatStatic::create(int id, const std::string& name, int stat,
                                                         Selector_Stat selector) {
    return eng::makeRef<PassiveStatStatic>(id, name, stat, selector);
}

eng::RefPtr<PassiveStatStatic> PassiveStatStatic::create(const PassiveStatStatic* other) {
    if (!other) return nullptr;
    return create(other->id_, other->passiveName_, other->stat_, other->selector_);
}
