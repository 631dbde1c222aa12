#pragma once

#include "battle/GameScene.h"

// The infinity tower ("Tower of ordeal"): an endless ladder of floors outside
// the map, climbed one block of five floors (25 rooms) a run from the first
// floor of the record's block. It is the dungeon run with its own start
// (no dungeon, stage or quest; the tower's background and music; the run's
// model plays the tower's rooms: the tower level's monsters, or an event,
// half and half, room 25 always a monster, no boss), the block's rewards in
// room 25, and its own end: the record moves on, the gold of a cleared block
// is paid with it in one unit, and the end layer leads to town or into the
// next run (or, when the save refused that unit, says so and offers a new try).
class InfinityTower : public GameScene {
public:
    static constexpr const char* STAGE_FOLDER = "dungeon/type/dungeon/";

    // The run's rules draw from the random source given, as in GameScene.
    static eng::RefPtr<eng::Scene> createScene(RunRandom random = RunRandom::engine());
    static eng::RefPtr<InfinityTower> create(RunRandom random = RunRandom::engine());
    // The tower run the save holds, taken up where it stood; none when there
    // is none or it does not fit the save (it is then dropped, with a log line).
    static eng::RefPtr<eng::Scene> createResumedScene();

    bool init() override;
    void initData() override;
    void initLabel() override;
    void createReward() override;
    void gameOver(GameOverSelector selector) override;

    int getStartFloor() const { return startFloor_; }
    int getBlockEndFloor() const { return blockEndFloor_; }
    // The floor the occupant being prepared will stand on: that of the room
    // after the one the player is entering.
    int getPreparingFloor() const;

protected:
    std::vector<eng::RefPtr<CustomSprite>> packPickups() override;

private:
    InfinityTower() = default;
    void showEndLayer(GameOverSelector selector);
    // Moves the record and pays a cleared block in one unit; false when the
    // save refused it (the account is as it was).
    bool settleEnd(GameOverSelector selector);
    // The end the save refused: said so, with a new try or the way home.
    void showUnsavedLayer(GameOverSelector selector);
    // An end layer over the dimmed run, and its entrance (tag 30001, z 50,
    // faded in over 0.3 s).
    eng::RefPtr<eng::Layer> newEndLayer() const;
    void presentEndLayer(const eng::RefPtr<eng::Layer>& layer);

    int startFloor_ = 1;
    int blockEndFloor_ = 5;
};
