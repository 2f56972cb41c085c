/*
 * Registers the shared reaction base, the six colour reactions that derive from it, and the
 * separate hit-reaction components. The colour classes name their base by string, which has to
 * match the name given to the base itself.
 */
#include "game/enemies/register_hit_reaction_components.h"

#include "engine/core/component_registry.h"
#include "game/enemies/black_reaction.h"
#include "game/enemies/blue_reaction.h"
#include "game/enemies/crystal_hit_reaction.h"
#include "game/enemies/green_hit_reaction.h"
#include "game/enemies/green_reaction.h"
#include "game/enemies/hit_reaction.h"
#include "game/enemies/pink_hit_reaction.h"
#include "game/enemies/pink_reaction.h"
#include "game/enemies/purple_hit_reaction.h"
#include "game/enemies/purple_reaction.h"
#include "game/enemies/red_reaction.h"

void RegisterHitReactionComponents(ComponentRegistry& registry) {
    // The base has an empty HitReaction, so a plain instance does nothing on a hit but still
    // handles grab and throw. It comes first, ahead of the entries that refer to it.
    registry.Register<XXXReactionBase>("XXXReactionBase");
    registry.Register<RedReaction>("RedReaction").Base("XXXReactionBase");
    registry.Register<PinkReaction>("PinkReaction").Base("XXXReactionBase");
    registry.Register<BlueReaction>("BlueReaction").Base("XXXReactionBase");
    registry.Register<BlackReaction>("BlackReaction").Base("XXXReactionBase");
    registry.Register<GreenReaction>("GreenReaction").Base("XXXReactionBase");
    registry.Register<PurpleReaction>("PurpleReaction").Base("XXXReactionBase");
    registry.Register<HitReaction>("HitReaction");
    registry.Register<CrystalHitReaction>("CrystalHitReaction");
    registry.Register<PinkHitReaction>("PinkHitReaction");
    registry.Register<GreenHitReaction>("GreenHitReaction");
    // PurpleHitReaction derives directly from Component, unlike PurpleReaction, so it names no
    // reaction base.
    registry.Register<PurpleHitReaction>("PurpleHitReaction");
}
