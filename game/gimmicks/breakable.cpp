#include "game/gimmicks/breakable.h"

#include "engine/core/node.h"
#include "engine/fracture/fracture.h"

void Breakable::Start() {
    // Shattered by a hit mid-play: have the pieces' storage ready by then.
    Fracture::Prepare(*node());
}
