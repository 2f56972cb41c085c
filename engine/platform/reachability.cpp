/*
 * Keeps the reachability in one process-wide value, which reads as local area network until Set
 * replaces it.
 */
#include "engine/platform/reachability.h"

namespace {
NetworkReachability& State() {
    static NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    return reachability;
}
}  // namespace

NetworkReachability Reachability::Current() {
    return State();
}
void Reachability::Set(NetworkReachability reachability) {
    State() = reachability;
}
