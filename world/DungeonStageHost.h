#pragma once

class Dungeon;

// What a dungeon button asks of the screen that holds it: to open the
// dungeon's stage panel when the player taps it. The map screen implements
// it; a dungeon button finds the nearest holder among its ancestors, so it
// may sit at any depth under the screen. A button with no holder above it
// (a gallery page, a test) does nothing on a tap.
class DungeonStageHost {
public:
    virtual ~DungeonStageHost();
    virtual void settingDungeonStage(Dungeon* dungeon) = 0;
};
