#include "db/SaveFailure.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

bool SaveFailure::isDamage(int resultCode) {
    int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string SaveFailure::describe(int resultCode, int systemErrno) {
    // The system's own answer says most: SQLite files several of them under
    // one I/O code.
    switch (systemErrno) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EFBIG:
            return "the file size limit is reached (as good as a full disk)";
        case EROFS:
            return "the disk is read-only";
        case EACCES:
        case EPERM:
            return "permission denied";
        default:
            break;
    }
    switch (resultCode & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
            return "the disk is read-only";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program is using the save";
        case SQLITE_NOMEM:
            return "the system is out of memory";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "permission denied";
        case SQLITE_CANTOPEN:
            return systemErrno ? std::string("the file cannot be opened (") + std::strerror(systemErrno) + ")"
                               : std::string("the file cannot be opened");
        case SQLITE_IOERR:
            return systemErrno ? std::string("a disk error (") + std::strerror(systemErrno) + ")"
                               : std::string("a disk error");
        default:
            return "";
    }
}

std::string SaveFailure::describe(sqlite3* connection, int resultCode) {
    return describe(resultCode, connection ? sqlite3_system_errno(connection) : 0);
}
