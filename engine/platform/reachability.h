#pragma once
// The device's internet reachability. Desktop has no radio to ask, so it comes from the platform
// settings ("network=offline"), which is also how tests go offline.

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

class Reachability {
public:
    static NetworkReachability Current();
    static void Set(NetworkReachability reachability);
    static bool Any() { return Current() != NetworkReachability::NotReachable; }
};
