// The service layer's screens drawn by the GPU renderer: the debug menu with the frame-rate
// overlay, and the advert placeholder under the emergency button. Needs a display (xvfb-run or
// SDL_VIDEODRIVER=offscreen); skips itself without one. Pictures stay in the temp directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/window/window_runner.h"
#include "engine/audio/audio_components.h"
#include "engine/core/component_registry.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "engine/platform/engine_state.h"
#include "engine/platform/main_thread_queue.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_registration.h"
#include "engine/ui/event_system.h"
#include "engine/ui/standalone_input_module.h"
#include "engine/ui/ui_components.h"
#include "foundation/register_foundation_components.h"
#include "services/hypercasual/ad_service.h"
#include "services/hypercasual/cpi_test_kit.h"
#include "services/hypercasual/register_service_components.h"
#include "services/hypercasual/system_service.h"
#include "tests/services/service_prefab_types.h"
#include "tests/services/service_test_world.h"

using namespace Zenlo::HyperCasual;

namespace {
class ServiceUiPictures : public ServiceTestWorld {
protected:
    void SetUp() override {
        std::string why;
        if (!CanOpenWindow(&why)) GTEST_SKIP() << why;
        ServiceTestWorld::SetUp();
        RegisterServicePrefabTypes();
        Resources::SetRoot(FLING_ASSET_DIR);
        Display::Reset();
        Display::Pose(540, 960, 0);
        output = std::filesystem::temp_directory_path() / "fling_services_ui";
        std::filesystem::create_directories(output);

        Node* events = world->CreateNode("EventSystem");
        events->AddComponent<EventSystem>();
        events->AddComponent<StandaloneInputModule>();
        kit = Instantiate(*world, "Zenlo/HyperCasual/Prefabs/CpiKit")->GetComponent<CpiTestKit>();
        service = Instantiate(*world, "Zenlo/Prefabs/SystemService")->GetComponent<SystemService>();
    }
    void TearDown() override {
        if (!service) return;
        ResetEngineState();
        RenderQuality::SetCurrent(nullptr);
        ServiceTestWorld::TearDown();
    }

    /// Runs frames in the window, calling `atFrame(n)` before each; the last frame is read back.
    std::vector<uint8_t> Run(int frames, const std::string& name, const std::function<void(int)>& atFrame) {
        std::vector<uint8_t> rgba;
        WindowOptions options;
        options.title = "Fling service UI";
        options.frames = frames;
        options.fixedFrameTime = 1.0 / 60.0;
        options.screenshot = (output / name).string();
        int frame = 0;
        atFrame(frame);
        EXPECT_EQ(RunWindow(*world, options,
                            [&] {
                                ++frame;
                                if (frame == frames)
                                    world->FindSystem<GlRenderer>()->ReadPixels(rgba, width, height);
                                else
                                    atFrame(frame);
                                return true;
                            }),
                  kWindowOk);
        return rgba;
    }
    /// Colour at a screen point (origin top-left), 0 to 1.
    Vec3 At(const std::vector<uint8_t>& rgba, Vec2 p) const {
        const float scale = float(width) / 540.0f;
        const int x = std::clamp(int(p.x * scale), 0, width - 1),
                  y = std::clamp(int(p.y * scale), 0, height - 1);
        const uint8_t* px = &rgba[(size_t(y) * width + x) * 4];
        return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f};
    }

    std::filesystem::path output;
    CpiTestKit* kit = nullptr;
    SystemService* service = nullptr;
    int width = 0, height = 0;
};
}  // namespace

TEST_F(ServiceUiPictures, DebugMenuAndFrameRateOverlay) {
    const std::vector<uint8_t> rgba = Run(30, "debug_menu.png", [&](int frame) {
        if (frame != 1) return;
        service->ManualStart(kit, {AbTestEntry(0, "LevelLoop", {"a", "b"})}, nullptr);
        service->ShowDebugMenu();
        service->SetEnableFpsView(true);
    });
    ASSERT_FALSE(rgba.empty());
    // The overlay's glyphs are green on its dark background at the bottom right, clear of the menu.
    int green = 0;
    for (int y = 769; y < 885; ++y)
        for (int x = 368; x < 528; ++x) {
            const Vec3 c = At(rgba, {float(x), float(y)});
            if (c.y > 0.6f && c.x < 0.6f) ++green;
        }
    EXPECT_GT(green, 200);
}

TEST_F(ServiceUiPictures, AdvertPlaceholderUnderTheEmergencyButton) {
    settings.ads.neverCloses = true;
    ApplySettings();
    RoutineHandle show;
    const std::vector<uint8_t> rgba = Run(480, "advert.png", [&](int frame) {
        if (frame == 1) service->ManualStart(kit, {}, nullptr);
        if (frame == 120) {  // the first interstitial is ready after the first readiness poll
            EXPECT_TRUE(service->InterstitialReady());
            service->interstitialTimer = 40;
            show = service->StartRoutine(service->CoTryShowInterstitial(30, std::nullopt));
        }
    });
    ASSERT_FALSE(rgba.empty());
    EXPECT_TRUE(service->adService->AnyVisible());
    // The placeholder's dark body fills the middle; the emergency button is light, top right.
    const Vec3 body = At(rgba, {270, 700});
    EXPECT_LT(body.x + body.y + body.z, 0.6f);
    const Vec3 button = At(rgba, {540 - 16 - 20, 24 + 30});
    EXPECT_GT(button.x + button.y + button.z, 2.0f);
}
