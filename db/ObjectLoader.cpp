/*
 * Hands out the loader that was set by hand, else whatever the default source returns, or null
 * when neither is set.
 */
#include "db/ObjectLoader.h"

ObjectLoader* ObjectLoader::current_ = nullptr;
ObjectLoader::Source ObjectLoader::defaultSource_ = nullptr;

ObjectLoader* ObjectLoader::getCurrent() {
    if (current_) return current_;
    return defaultSource_ ? defaultSource_() : nullptr;
}

void ObjectLoader::setCurrent(ObjectLoader* loader) {
    current_ = loader;
}

void ObjectLoader::setDefaultSource(Source source) {
    defaultSource_ = source;
}
