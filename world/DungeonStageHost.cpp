/*
 * Holds the out-of-line definition of the host interface's virtual destructor.
 */
#include "world/DungeonStageHost.h"

DungeonStageHost::~DungeonStageHost() = default;
