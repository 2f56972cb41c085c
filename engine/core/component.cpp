/*
 * Forwards a component's requests to its world, with the component as owner of its routines. The
 * world is reached through the node, so without one a start is refused and a stop does nothing.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"

Component::~Component() = default;

World& Component::world() const {
    return node_->world();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the world is told, so that callbacks it runs see the new state. Without a node
    // only the flag changes.
    enabled_ = enabled;
    if (node_) world().OnComponentEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && node_ && node_->ActiveInHierarchy() && !destroying_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!node_ || !node_->ActiveInHierarchy() || destroying_) {
        Log::Warning("StartRoutine: the node \"{}\" is inactive; the routine does not run",
                     node_ ? node_->Name() : std::string("?"));
        return {};
    }
    return world().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (node_) world().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (node_) world().Routines().StopAll(this);
}
