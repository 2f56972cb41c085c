/*
 * Each scope remembers the owner it replaced and restores it on destruction, so nested scopes must
 * close innermost first.
 */
#include "engine/core/owner_scope.h"

namespace {
Component*& Running() {
    static Component* running = nullptr;
    return running;
}
}  // namespace

OwnerScope::OwnerScope(Component* owner) : previous_(Running()) {
    Running() = owner;
}

OwnerScope::~OwnerScope() {
    Running() = previous_;
}

Component* OwnerScope::Current() {
    return Running();
}
