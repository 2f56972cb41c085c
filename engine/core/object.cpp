#include "engine/core/object.h"

#include <vector>

namespace {
// Generation per slot; a slot's generation moves on when its object dies, so old handles fail.
struct Registry {
    std::vector<uint32_t> generations;
    std::vector<uint32_t> freeSlots;
};
Registry& Objects() {
    static Registry registry;
    return registry;
}
}  // namespace

Object::Object() {
    Registry& r = Objects();
    if (!r.freeSlots.empty()) {
        slot_ = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(r.generations.size());
        r.generations.push_back(1);
    }
    generation_ = r.generations[slot_];
}

Object::~Object() {
    Registry& r = Objects();
    ++r.generations[slot_];
    r.freeSlots.push_back(slot_);
}

bool Object::IsAlive(uint32_t slot, uint32_t generation) {
    const Registry& r = Objects();
    return slot < r.generations.size() && r.generations[slot] == generation;
}
