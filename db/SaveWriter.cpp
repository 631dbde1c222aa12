/*
 * Holds one pointer for the whole program and falls back to the database manager while it is null.
 */
#include "db/SaveWriter.h"

#include "db/DatabaseManager.h"

SaveWriter* SaveWriter::current_ = nullptr;

SaveWriter* SaveWriter::getCurrent() {
    return current_ ? current_ : DatabaseManager::getInstance();
}

void SaveWriter::setCurrent(SaveWriter* writer) {
    current_ = writer;
}
