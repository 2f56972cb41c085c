#pragma once

/// The project's layer collision table: what living and dead ragdolls, root colliders, held bodies
/// and the hand touch. Main's start-up calls it once, before the first level loads.
void SetUpPhysicsLayers();
