/*
 * Sets the prop off once: the blast node is moved to the level and activated, then the prop is
 * either destroyed or left as a burnt shell without this component.
 */
#include "game/gimmicks/explosive.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/flow/level.h"

void Explosive::Explosion() {
    // A blast reaches its explosives on every step it lasts; the prop's removal waits for the frame's end.
    if (exploded_) return;
    exploded_ = true;
    if (Level* level = node()->GetComponentInParent<Level>(); !level) {
        Log::Error("Level not found");
    } else if (explosion) {
        // Must come before the prop is destroyed, or the blast would go with it as its child.
        // Without a Level no blast appears, yet the prop is still spent.
        explosion->SetParent(level->node());
        explosion->SetActive(true);
    }
    if (destroyObject) {
        world().Destroy(node());
        return;
    }
    if (rb) rb->SetConstraints(RigidbodyConstraints::None);
    if (renderer && explovedMat) renderer->SetSharedMaterial(explovedMat.Shared());
    world().Destroy(this);
}

void Explosive::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("explosion", explosion);
    v("renderer", renderer);
    v("explovedMat", explovedMat);
    v("rb", rb);
    v("destroyObject", destroyObject);
}
