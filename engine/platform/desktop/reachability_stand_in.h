#pragma once
// Desktop has no radio to ask, so reachability comes from the platform settings
// ("network=offline"), which is also how tests go offline.
#include "engine/platform/reachability.h"

class ReachabilityStandIn {
public:
    static void Set(NetworkReachability reachability);
};
