/*
 * Keeps one replaceable loader pointer; while it is null, calls reach the database manager.
 */
#include "db/ObjectLoader.h"

#include "db/DatabaseManager.h"

ObjectLoader* ObjectLoader::current_ = nullptr;

ObjectLoader* ObjectLoader::getCurrent() {
    return current_ ? current_ : DatabaseManager::getInstance();
}

void ObjectLoader::setCurrent(ObjectLoader* loader) {
    current_ = loader;
}
