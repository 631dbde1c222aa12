#pragma once

#include "db/SaveWriter.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"

#include <string>
#include <vector>

// A save writer for tests: it writes nothing and keeps every call in order,
// so a test can check what an object would have written. While it lives it
// is the current writer; destroying it sets the database manager back.
// New ids count up from firstId.
class RecordingWriter : public SaveWriter {
public:
    struct Write {
        std::string op;  // "insert", "update", "delete", "id" or "account"
        Request kind = MONSTER;
        int id = -1;  // the row id (for "id": the id handed out); -1 for inserts and the account
        eng::RefPtr<eng::Ref> object;  // the object written, kept alive; empty for delete, id, account
    };

    explicit RecordingWriter(int firstId = 100);
    ~RecordingWriter() override;
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    void insert(eng::Ref* object, Request kind) override;
    void update(eng::Ref* object, Request kind, int id) override;
    void delete_row(Request kind, int id) override;
    int getInsertID(Request kind) override;
    void updateAccount(Account* account) override;

    const std::vector<Write>& writes() const { return writes_; }
    // The calls as "op kind id" lines ("update 5 17", "account -1 -1"), for
    // comparing a whole sequence at once.
    std::vector<std::string> summary() const;
    void clear() { writes_.clear(); }

private:
    std::vector<Write> writes_;
    int nextId_;
};
