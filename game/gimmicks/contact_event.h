#pragma once
// Scene events of contacts: while such an event runs, the actions wired to it can read the
// collision or collider that raised it (RemoveObject destroys the other object with it).
class Collider;
class SceneEvent;
struct Collision;

namespace ContactEvent {
/// Runs `event` with `collision` / `collider` readable for its actions (either may be null).
void Raise(SceneEvent& event, const Collision* collision, Collider* collider);
/// The collision of the contact event being raised; null outside one or for a trigger event.
const Collision* CurrentCollision();
/// The other collider of the contact event being raised; null outside one.
Collider* CurrentCollider();
}  // namespace ContactEvent
