/*
 * Keeps a set of bodies without duplicates and, at each physics step, clears out the destroyed
 * ones before the derived field pushes the rest.
 */
#include "game/gimmicks/forces/force_field.h"

#include <algorithm>

#include "engine/physics/rigidbody.h"

void ForceField::RegisterRigidbody(Rigidbody* rb) {
    if (!rb) return;
    if (std::find(influencedRigidbodySet.begin(), influencedRigidbodySet.end(), rb) !=
        influencedRigidbodySet.end())
        return;
    influencedRigidbodySet.emplace_back(rb);
}

void ForceField::UnregisterRigidbody(Rigidbody* rb) {
    std::erase_if(influencedRigidbodySet, [rb](const Ref<Rigidbody>& r) { return r.Get() == rb; });
}

void ForceField::FixedUpdate() {
    // Derived fields use each entry without a null check, so dead references have to go before
    // Implementation runs.
    std::erase_if(influencedRigidbodySet, [](const Ref<Rigidbody>& r) { return !r; });
    Implementation();
}
