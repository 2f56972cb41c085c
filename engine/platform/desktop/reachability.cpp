#include "engine/platform/desktop/reachability_stand_in.h"

namespace {
NetworkReachability& State() {
    static NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    return reachability;
}
}  // namespace

NetworkReachability Reachability::Current() {
    return State();
}
void ReachabilityStandIn::Set(NetworkReachability reachability) {
    State() = reachability;
}
