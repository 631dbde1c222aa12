#include "db/SaveWriter.h"

SaveWriter* SaveWriter::current_ = nullptr;
SaveWriter::Source SaveWriter::defaultSource_ = nullptr;

SaveWriter* SaveWriter::getCurrent() {
    if (current_) return current_;
    return defaultSource_ ? defaultSource_() : nullptr;
}

void SaveWriter::setCurrent(SaveWriter* writer) {
    current_ = writer;
}

void SaveWriter::setDefaultSource(Source source) {
    defaultSource_ = source;
}
