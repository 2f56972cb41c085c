/*
 * Keeps the registered key-set factories in order and builds a key set from the front one.
 */
#include "services/zenlo/ad_keys.h"

#include <vector>

#include "engine/core/log.h"

namespace Zenlo {
namespace {
// Constructed on the first call, so a registration made during static initialisation finds the
// list ready.
std::vector<std::function<std::unique_ptr<AdKeys>()>>& Derived() {
    static std::vector<std::function<std::unique_ptr<AdKeys>()>> derived;
    return derived;
}
}  // namespace

std::unique_ptr<AdKeys> AdKeys::Instantiate() {
    if (!Derived().empty()) return Derived().front()();
    Log::Error("AdKeys の派生クラスが見当たりません。");
    return std::make_unique<AdKeys>();
}

void AdKeys::AddDerived(std::function<std::unique_ptr<AdKeys>()> factory) {
    Derived().push_back(std::move(factory));
}

void AdKeys::ClearRegistrations() {
    Derived().clear();
}

}  // namespace Zenlo
