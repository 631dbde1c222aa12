#pragma once

#include <string>

// The player's actions whose writes the save refused during the run (a full
// disk, a read-only file system, a row that is not there): each is undone by
// the code that made it, and this is where the player comes to hear of it.
// A refused action (a SaveTransaction that could not be kept, or a write
// made on its own) is counted and leaves one notice waiting; the running
// scene takes the notice and shows the pop-up (app/SaveNoticePresenter),
// one text for all with the reason where it is known; a headless run ends
// with status 1 and a last line that counts them. Safe from any thread.
class SaveRefusals {
public:
    // A refused action, with the reason in the player's words ("the disk is
    // full"), or empty when none is known.
    static void raise(const std::string& reason);
    // The notice waiting (the latest reason), taken; false when none waits.
    static bool takeNotice(std::string& reason);
    static int getCount();
    // A new run (tests run many in one process).
    static void reset();
    // The pop-up's text: the game could not save, nothing changed, and why.
    static std::string message(const std::string& reason);
};
