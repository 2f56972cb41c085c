/*
 * Lends each running dispatch its own handler list from a shared stack, so a nested dispatch
 * cannot overwrite the list being walked.
 */
#include "engine/ui/execute_events.h"

#include <memory>

namespace {
struct ScratchPool {
    // Held by pointer, so lent references survive growth of the outer vector.
    std::vector<std::unique_ptr<std::vector<Ref<Component>>>> lists;
    size_t depth = 0;

    std::vector<Ref<Component>>& Acquire() {
        if (depth == lists.size()) lists.push_back(std::make_unique<std::vector<Ref<Component>>>());
        auto& list = *lists[depth++];
        list.clear();
        return list;
    }
};

ScratchPool& Pool() {
    static ScratchPool pool;
    return pool;
}
}  // namespace

ExecuteEvents::Scratch::Scratch() : list(Pool().Acquire()) {}

ExecuteEvents::Scratch::~Scratch() {
    list.clear();
    --Pool().depth;
}
