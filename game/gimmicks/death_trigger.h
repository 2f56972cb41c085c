#pragma once
// Marker for volumes that level scripts treat as deadly.
#include "engine/core/component.h"

class DeathTrigger : public Component {};
