#pragma once
// Scene events of contacts: the actions wired to them receive the collision or collider that
// raised the event (RemoveObject destroys the other object with it).
class Collider;
class SceneEvent;
struct Collision;

namespace ContactEvent {
/// Runs `event`, handing `collision` / `collider` to the operations that take one (either may be
/// null).
void Raise(SceneEvent& event, const Collision* collision, Collider* collider);
}  // namespace ContactEvent
