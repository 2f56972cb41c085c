/*
 * Checks how DisplayQuality turns a dpi, a sample count and a cascade flag into a screen size and
 * render settings, and how it moves between qualities from measured frame times. The fixture poses
 * a 1080 x 2340 screen of 400 dpi and lists assets with shadow maps of 1024, 2048 and 4096. Its
 * save callback only counts, and its random source returns a set fraction of the maximum, so each
 * choice can be repeated. Results are read back from Display and RenderQuality, which are shared
 * by the whole process and therefore reset around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/display.h"
#include "engine/render/render_quality.h"
#include "services/hypercasual/display_quality.h"
#include "tests/services/service_test_world.h"

using namespace Zenlo::HyperCasual;

namespace {
std::shared_ptr<RenderQuality> Asset(int shadowmap) {
    auto asset = std::make_shared<RenderQuality>();
    asset->mainLightShadowmapResolution = shadowmap;
    // Unlike the 1 that ApplyResolution is expected to set, so the test can tell that the value
    // was written.
    asset->renderScale = 0.5f;
    return asset;
}

class DisplayQualityTest : public ServiceTestWorld {
protected:
    void SetUp() override {
        ServiceTestWorld::SetUp();
        Display::Reset();
        Display::Pose(1080, 2340, 400, 60);
        RenderQuality::SetCurrent(nullptr);
        for (int shadowmap : {1024, 2048, 4096}) settings_.urpAssets.emplace_back(Asset(shadowmap));
        // Comes after Pose, so that the quality works from the posed screen.
        quality.ReadScreen();
    }
    void TearDown() override {
        Display::Reset();
        RenderQuality::SetCurrent(nullptr);
        ServiceTestWorld::TearDown();
    }

    ResolutionSettings settings_;
    int saves = 0;
    /// The next random draw, as a fraction of the weights' total.
    float draw = 0.5f;
    // Declared last, since it is built from settings_ and its callbacks use saves and draw. It
    // sees later edits to settings_, which the tests use to change the assets and the cascade
    // switch between calls.
    DisplayQuality quality{settings_, [this] { ++saves; }, [this](float max) { return max * draw; }};
};
}  // namespace

TEST_F(DisplayQualityTest, ApplyResolutionSetsTheScreenAndTheSmallestFittingPipeline) {
    struct Case {
        float dpi;
        int width, height;
        float effectiveDpi;
        int shadowmap;
    };
    // 250 of 400 dpi is a scale of 0.625: 675 x 1462.5, rounded up to multiples of 4 as 676 x
    // 1464, and 2048 is the smallest map above 1464. 150 dpi would give a width of 405, so the
    // width is held at 480, which makes the height 1040 and the dpi 400 * 480 / 1080 = 177.78;
    // 1024 is then just too small. 500 is capped at the screen's 400, and a long side of 2340
    // needs 4096.
    for (Case c : {Case{250, 676, 1464, 250, 2048}, Case{150, 480, 1040, 177.78f, 2048},
                   Case{500, 1080, 2340, 400, 4096}}) {
        SCOPED_TRACE(c.dpi);
        EXPECT_NEAR(quality.ApplyResolution(c.dpi, 2, false), c.effectiveDpi, 0.01f);
        EXPECT_EQ(Display::Width(), c.width);
        EXPECT_EQ(Display::Height(), c.height);
        const std::shared_ptr<RenderQuality> active = RenderQuality::Current();
        EXPECT_EQ(active->mainLightShadowmapResolution, c.shadowmap);
        EXPECT_EQ(active->renderScale, 1);
        EXPECT_EQ(active->msaaSamples, 2);
        EXPECT_EQ(active->shadowCascades, 1);
        EXPECT_EQ(active->shadowDistance, 64);
    }
    EXPECT_TRUE(
        Logged("SetReso: 676x1464 physicalDpi=400 settingDpi=250 1080x2340 scale=0.625 shadow=2048 msaa=2 "
               "index=1 cascadeS=False",
               LogLevel::Info));
}

TEST_F(DisplayQualityTest, ApplyResolutionEdgeCases) {
    // No asset's shadow map exceeds the long side: the largest, logged as index -1.
    settings_.urpAssets.erase(settings_.urpAssets.begin() + 2);
    // 500 is capped to the full screen, whose long side of 2340 is more than the 2048 that is now
    // the largest map.
    quality.ApplyResolution(500, 4, true);
    EXPECT_EQ(RenderQuality::Current()->mainLightShadowmapResolution, 2048);
    EXPECT_EQ(RenderQuality::Current()->shadowCascades, 2);
    EXPECT_EQ(RenderQuality::Current()->shadowDistance, 256);
    EXPECT_TRUE(Logged("index=-1 cascadeS=True", LogLevel::Info));

    // A sample count outside 1, 2, 4 is applied as 1; an override replaces the distance.
    quality.shadowDistanceOverride = 20;
    quality.ApplyResolution(250, 3, false);
    EXPECT_EQ(RenderQuality::Current()->msaaSamples, 1);
    EXPECT_EQ(RenderQuality::Current()->shadowDistance, 20);

    // The override follows at once, and clearing restores the cascade's distance.
    quality.SetShadowDistanceOverride(33, false);
    EXPECT_EQ(RenderQuality::Current()->shadowDistance, 33);
    // The flag picks the distance to restore: true gives the 256 of cascades, although the last
    // ApplyResolution ran without them.
    quality.ClearShadowDistanceOverride(true);
    EXPECT_EQ(RenderQuality::Current()->shadowDistance, 256);

    // No asset at all is a configuration error.
    settings_.urpAssets.clear();
    EXPECT_NEAR(quality.ApplyResolution(250, 1, false), 250, 0.01f);
    EXPECT_TRUE(Logged("urpAssets must list at least one", LogLevel::Error));
}

TEST_F(DisplayQualityTest, StepsUpAndDown) {
    struct Case {
        float dpi;
        int32_t msaa;
        bool cascade;
        bool cascadeAllowed;
        float upDpi;
        int32_t upMsaa;
        bool upCascade;
        float downDpi;
        int32_t downMsaa;
        bool downCascade;
    };
    // Up raises the dpi by a factor of 1.1 as far as the screen's 400, then doubles msaa as far as
    // 4, then switches cascades on if allowed. Down goes the other way round: cascades off, msaa
    // halved, and only then the dpi divided by 1.1. So 390 with msaa 2 and cascades goes up to
    // 400, as 429 is over the cap, and goes down by losing its cascades alone.
    for (Case c : {Case{250, 1, false, false, 275, 1, false, 250 / 1.1f, 1, false},
                   Case{390, 2, true, true, 400, 2, true, 390, 2, false},
                   Case{400, 2, false, true, 400, 4, false, 400, 1, false},
                   Case{400, 4, false, true, 400, 4, true, 400, 2, false},
                   Case{400, 4, false, false, 400, 4, false, 400, 2, false},
                   Case{400, 4, true, true, 400, 4, true, 400, 4, false}}) {
        SCOPED_TRACE(testing::Message() << c.dpi << " " << c.msaa << " " << c.cascade);
        settings_.shadowCascadeEnabled = c.cascadeAllowed;
        float d = c.dpi;
        int32_t m = c.msaa;
        bool s = c.cascade;
        quality.UpResolution(d, m, s);
        EXPECT_FLOAT_EQ(d, c.upDpi);
        EXPECT_EQ(m, c.upMsaa);
        EXPECT_EQ(s, c.upCascade);
        // UpResolution changed the three values in place, so the step down needs the starting
        // quality again.
        d = c.dpi, m = c.msaa, s = c.cascade;
        quality.DownResolution(d, m, s);
        EXPECT_FLOAT_EQ(d, c.downDpi);
        EXPECT_EQ(m, c.downMsaa);
        EXPECT_EQ(s, c.downCascade);
    }
    EXPECT_EQ(DisplayQuality::RoundUp4(675), 676);
    EXPECT_EQ(DisplayQuality::RoundUp4(676), 676);
    EXPECT_EQ(DisplayQuality::RoundUp4(1463), 1464);
}

// Sampling and cascades count as extra dpi: 250 with msaa 4 and cascades scores about 312. The
// whole score is the share of the target frame rate times the share of the screen's dpi to the
// power 0.1, so half the frame rate gives 0.5 while half the dpi still gives about 0.93.
TEST_F(DisplayQualityTest, ScoresTradeFrameRateAgainstQuality) {
    EXPECT_FLOAT_EQ(quality.CalcScoreDpi(250, 1, false), 250);
    EXPECT_FLOAT_EQ(quality.CalcScoreDpi(250, 4, true), 250 * std::pow(4.0f, 0.125f) * 1.05f);
    EXPECT_FLOAT_EQ(quality.CalcResoScore(30, 400, 1, false, 60), 0.5f);
    EXPECT_FLOAT_EQ(quality.CalcResoScore(60, 200, 1, false, 60), std::pow(0.5f, 0.1f));
}

TEST_F(DisplayQualityTest, TheChoiceFollowsTheDrawAndDownOnlyNeverStepsUp) {
    DisplayQualityRecord record;
    record.urpDpi = 250;
    record.msaa = 1;

    // A draw at the very top falls in the up range, which `downOnly` turns into staying.
    draw = 1;
    quality.TryChangeResolution(record, 1000.0 / 60, true);
    EXPECT_EQ(record.urpDpi, 250);
    EXPECT_EQ(saves, 0);
    // Staying still records the check, 1000 / 60 ms being 60 fps, for the next one to compare
    // with.
    EXPECT_FLOAT_EQ(record.prevFps, 60);
    EXPECT_FLOAT_EQ(record.prevUrpDpi, 250);

    quality.TryChangeResolution(record, 1000.0 / 60, false);
    EXPECT_NEAR(record.urpDpi, 275, 0.01f);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(Logged("TryApplyResolution: fps=60.00 dpi: 250 -> 275", LogLevel::Info));

    // A draw at the bottom steps down.
    draw = 0;
    quality.TryChangeResolution(record, 1000.0 / 30, false);
    EXPECT_NEAR(record.urpDpi, 250, 0.01f);
    EXPECT_EQ(saves, 2);

    // A non-positive frame time is ignored.
    const DisplayQualityRecord before = record;
    // No frame rate can be worked out from 0 ms, so even the prev fields keep their values.
    quality.TryChangeResolution(record, 0, false);
    EXPECT_EQ(record, before);
}

TEST_F(DisplayQualityTest, TheSlopeIsLearnedFromTheLastCheck) {
    DisplayQualityRecord record;
    record.urpDpi = 300;
    record.msaa = 1;
    // The last check saw 60 fps at 250 dpi and the next sees 50 fps at 300. Only the dpi differs
    // between them, so the new slope is -10 / 50, or -0.2 fps per dpi.
    record.prevFps = 60;
    record.prevUrpDpi = 250;
    record.prevMsaa = 1;
    record.dFpsPerReso = -0.2f;
    draw = 0.5f;
    quality.TryChangeResolution(record, 1000.0 / 50, true);
    // Half the old slope plus half of (50 - 60) / (300 - 250).
    EXPECT_FLOAT_EQ(record.dFpsPerReso, -0.1f + 0.5f * -10 / 50);
    EXPECT_FLOAT_EQ(record.prevFps, 50);
    EXPECT_FLOAT_EQ(record.prevUrpDpi, 300);
}

TEST_F(DisplayQualityTest, CascadesAreNeverSwitchedOnWhenTheSettingForbidsIt) {
    DisplayQualityRecord record;
    // At 400 dpi and msaa 4 the only step left upwards is cascades. Several rounds are run so that
    // a later one cannot switch them on either.
    record.urpDpi = 400;
    record.msaa = 4;
    draw = 1;  // always the up range
    for (int i = 0; i < 5; ++i) quality.TryChangeResolution(record, 1000.0 / 60, false);
    // The up candidate is the current quality; its score dpi is asked for and capped at the screen's.
    EXPECT_FALSE(record.shadowCascadeEnabled);
    EXPECT_EQ(record.msaa, 4);
    EXPECT_FLOAT_EQ(record.urpDpi, 400);

    // A request above the screen's dpi is stored as the screen's dpi.
    record.urpDpi = 250;
    saves = 0;
    quality.TryApplyResolution(record, 500, 4, false, 60);
    EXPECT_FLOAT_EQ(record.urpDpi, 400);
    EXPECT_EQ(saves, 1);
    // The same quality again changes nothing.
    quality.TryApplyResolution(record, 400, 4, false, 60);
    EXPECT_EQ(saves, 1);
}
