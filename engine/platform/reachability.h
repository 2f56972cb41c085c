#pragma once
// The device's internet reachability; the platform backend supplies Current().

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

class Reachability {
public:
    static NetworkReachability Current();
    static bool Any() { return Current() != NetworkReachability::NotReachable; }
};
