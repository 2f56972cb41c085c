/*
 * Turns one build macro into a new std::string in each getter, so a value changes only with a
 * rebuild of this source. A macro left undefined stops the compile here instead of falling back to
 * the base class value. The getters share no state and can be called in any order.
 */
#include "services/zenlo/ad_keys_prototype.h"

namespace Zenlo {

std::string AdKeysPrototype::MaxInterstitialAdUnitId() const {
    return FLING_MAX_INTERSTITIAL_AD_UNIT;
}
std::string AdKeysPrototype::MaxRewardedAdUnitId() const {
    return FLING_MAX_REWARDED_AD_UNIT;
}
std::string AdKeysPrototype::MaxBannerAdUnitId() const {
    return FLING_MAX_BANNER_AD_UNIT;
}
std::string AdKeysPrototype::AdjustAppToken() const {
    return FLING_ADJUST_APP_TOKEN;
}
std::string AdKeysPrototype::AdjustEngagementEventToken() const {
    return FLING_ADJUST_ENGAGEMENT_TOKEN;
}
std::string AdKeysPrototype::AdjustLevelEndEventToken() const {
    return FLING_ADJUST_LEVEL_END_TOKEN;
}
std::string AdKeysPrototype::AdjustLevelLoopEventToken() const {
    return FLING_ADJUST_LEVEL_LOOP_TOKEN;
}
std::string AdKeysPrototype::AdjustLevelStartEventToken() const {
    return FLING_ADJUST_LEVEL_START_TOKEN;
}
std::string AdKeysPrototype::AdjustSessionStartEventToken() const {
    return FLING_ADJUST_SESSION_START_TOKEN;
}

}  // namespace Zenlo
