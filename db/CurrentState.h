#pragma once

// Which kind of scene is running. Kept in memory only: the settings panel,
// the detail views and the adventurer adapt what they show to it.
enum CurrentState {
    STATE_MAINFRAME = 0,
    STATE_GAMESCENE = 1,
    STATE_TUTORIAL = 2,
    STATE_INFINITY = 3,
};
