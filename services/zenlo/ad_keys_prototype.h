#pragma once
// This product's key set. The values are build settings (FLING_MAX_* and FLING_ADJUST_* in
// services/CMakeLists.txt), compiled into this one class only.
#include "services/zenlo/ad_keys.h"

namespace Zenlo {

class AdKeysPrototype final : public AdKeys {
public:
    std::string MaxInterstitialAdUnitId() const override;
    std::string MaxRewardedAdUnitId() const override;
    std::string MaxBannerAdUnitId() const override;
    std::string AdjustAppToken() const override;
    std::string AdjustEngagementEventToken() const override;
    std::string AdjustLevelEndEventToken() const override;
    std::string AdjustLevelLoopEventToken() const override;
    std::string AdjustLevelStartEventToken() const override;
    std::string AdjustSessionStartEventToken() const override;
};

}  // namespace Zenlo
