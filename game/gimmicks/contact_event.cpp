#include "game/gimmicks/contact_event.h"

#include "engine/core/scene_event.h"

namespace ContactEvent {
void Raise(SceneEvent& event, const Collision* collision, Collider* collider) {
    event.Invoke(EventPayload{.collision = collision, .collider = collider});
}
}  // namespace ContactEvent
