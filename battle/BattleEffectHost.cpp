/*
 * Climbs the parent chain, starting with the node itself, until a cast to the host succeeds.
 */
#include "battle/BattleEffectHost.h"

#include "engine/Node.h"

BattleEffectHost::~BattleEffectHost() = default;

BattleEffectHost* BattleEffectHost::find(eng::Node* node) {
    for (eng::Node* n = node; n; n = n->getParent())
        if (auto* host = dynamic_cast<BattleEffectHost*>(n)) return host;
    return nullptr;
}
