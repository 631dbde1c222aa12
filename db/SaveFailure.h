#pragma once

#include <string>

struct sqlite3;

// What a failed SQLite call on the save means, told apart once for the whole
// game. Damage (a file that is not a database, a corrupt page) is the only
// failure that sets a save aside for a backup. Everything else (a full disk,
// a read-only file system, a lock held by another program, a file that
// cannot be opened, an I/O error) means the save cannot be used now: nothing
// is moved, renamed or restored, and the next launch, once the cause has
// gone, opens the same save. describe() gives the reason in the player's
// words for the one line the game prints and for the pop-up of a refused
// write.
class SaveFailure {
public:
    // SQLITE_NOTADB and SQLITE_CORRUPT, with any extended code.
    static bool isDamage(int resultCode);
    // "the disk is full", "the disk is read-only", ...; empty when the code
    // says nothing the player can act on. systemErrno is the errno of the
    // failing system call (sqlite3_system_errno), 0 when unknown.
    static std::string describe(int resultCode, int systemErrno);
    // The same for the last failure on the connection.
    static std::string describe(sqlite3* connection, int resultCode);
};
