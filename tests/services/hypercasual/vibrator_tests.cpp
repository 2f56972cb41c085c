#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "services/hypercasual/vibrator.h"
#include "tests/services/service_test_world.h"

using namespace Zenlo::HyperCasual;

namespace {
class VibratorTest : public ServiceTestWorld {
protected:
    double now = 100;
    // Reads `now` afresh on every call, so a test moves the clock by changing the field.
    Vibrator vibrator{[this] { return now; }};
};
}  // namespace

TEST_F(VibratorTest, PulsesAreAtLeastAnEighthOfASecondApart) {
    vibrator.VibrateStrong();
    now += 0.1;
    vibrator.VibrateStrong();
    EXPECT_EQ(DeviceVibrationStandIn::PulseCount(), 1);
    EXPECT_EQ(DeviceVibrationStandIn::Last().milliseconds, 125);

    // Clears the gap whether it is counted from the dropped call (0.2 s) or from the one that
    // fired (0.3 s).
    now += 0.2;
    vibrator.VibrateWeak();
    EXPECT_EQ(DeviceVibrationStandIn::PulseCount(), 2);
    EXPECT_EQ(DeviceVibrationStandIn::Last().milliseconds, 16);
    EXPECT_DOUBLE_EQ(vibrator.LastFireTime(), now);

    // Exactly the minimum gap, so the limit is inclusive; 0.125 has an exact binary form, which
    // keeps rounding out of the comparison.
    now += 0.125;
    vibrator.VibrateDefault();
    EXPECT_EQ(DeviceVibrationStandIn::PulseCount(), 3);
    EXPECT_EQ(DeviceVibrationStandIn::Last().milliseconds, -1);
}

TEST_F(VibratorTest, AFailingDeviceIsLoggedAndReported) {
    DeviceVibrationStandIn::SetFailing(true);
    std::string reported;
    vibrator.OnError = [&](const std::exception& e) { reported = e.what(); };
    vibrator.VibrateWeak();
    EXPECT_EQ(reported, "vibration service unavailable");
    EXPECT_TRUE(Logged("vibration service unavailable", LogLevel::Exception));
    EXPECT_EQ(DeviceVibrationStandIn::PulseCount(), 0);
}

TEST_F(VibratorTest, EngineDefaultOnlyWhenTheDeviceSupportsVibration) {
    // Set before the Vibrator is built, because Enabled is checked straight after construction.
    DeviceVibrationStandIn::SetHasVibrator(false);
    Vibrator without{[this] { return now; }};
    EXPECT_FALSE(without.Enabled);
    without.VibrateEngineDefault();
    EXPECT_EQ(DeviceVibrationStandIn::PulseCount(), 0);
    // The plugin's calls still reach the device.
    now += 1;
    without.VibrateWeak();
    EXPECT_EQ(DeviceVibrationStandIn::PulseCount(), 1);

    DeviceVibrationStandIn::SetHasVibrator(true);
    now += 1;
    vibrator.VibrateEngineDefault();
    EXPECT_TRUE(DeviceVibrationStandIn::Last().engineCall);
}
