/*
 * Stands in as the current SaveWriter while it lives and only lists each request in call order,
 * which summary() turns into "op kind id" lines.
 */
#include "support/RecordingWriter.h"

RecordingWriter::RecordingWriter(int firstId) : nextId_(firstId) {
    SaveWriter::setCurrent(this);
}

RecordingWriter::~RecordingWriter() {
    // Leaves a writer installed later in place.
    if (SaveWriter::getCurrent() == this) SaveWriter::setCurrent(nullptr);
}

void RecordingWriter::insert(eng::Ref* object, Request kind) {
    writes_.push_back({"insert", kind, -1, eng::refOf(object)});
}

void RecordingWriter::update(eng::Ref* object, Request kind, int id) {
    writes_.push_back({"update", kind, id, eng::refOf(object)});
}

void RecordingWriter::delete_row(Request kind, int id) {
    writes_.push_back({"delete", kind, id, {}});
}

// Ids count up from firstId, and handing one out is itself recorded.
int RecordingWriter::getInsertID(Request kind) {
    int id = nextId_++;
    writes_.push_back({"id", kind, id, {}});
    return id;
}

void RecordingWriter::updateAccount(Account*) {
    // MONSTER only fills the field; summary() prints -1 for an account write.
    writes_.push_back({"account", MONSTER, -1, {}});
}

std::vector<std::string> RecordingWriter::summary() const {
    std::vector<std::string> lines;
    for (const Write& w : writes_) {
        lines.push_back(w.op + " " + (w.op == "account" ? std::string("-1") : std::to_string(w.kind)) + " " +
                        std::to_string(w.id));
    }
    return lines;
}
