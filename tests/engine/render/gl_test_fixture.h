#pragma once
// A window test fixture: skips without a display, runs a world for a few frames in the real
// window and reads the last picture back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/window/window_runner.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_registration.h"

struct Rgb {
    float r, g, b;
    float Luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};

/// A frame read back from the renderer.
struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    /// Picture pixels per screen pixel (the window may be smaller than a posed screen).
    float scale = 1;
    /// The colour at a point in screen pixels (Display::Width x Height).
    Rgb At(Vec2 screen) const {
        const Vec2 p = screen * scale;
        const int x = std::clamp(int(p.x), 0, width - 1), y = std::clamp(int(p.y), 0, height - 1);
        const uint8_t* px = &rgba[(size_t(y) * width + x) * 4];
        return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f};
    }
};

inline ::testing::AssertionResult Dominant(const Rgb& c, int channel) {
    const float v[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
        if (i != channel && v[channel] < v[i] + 0.2f)
            return ::testing::AssertionFailure() << "colour (" << c.r << ", " << c.g << ", " << c.b
                                                 << ") is not mostly channel " << channel;
    return ::testing::AssertionSuccess();
}

class GlRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!CanOpenWindow(&why)) GTEST_SKIP() << why;
        Display::Reset();
        RenderQuality::SetCurrent(nullptr);
        Resources::SetRoot(FLING_ASSET_DIR);
        RegisterRenderAssetLoaders();
        // Kept after the run so the pictures can be looked at.
        output = std::filesystem::temp_directory_path() / "fling_render_tests";
        std::filesystem::create_directories(output);
    }
    void TearDown() override { RenderQuality::SetCurrent(nullptr); }

    /// A 540 x 960 screen whatever the window's size (SDL's offscreen screen is smaller).
    static void PoseDefaultScreen() { Display::Pose(540, 960, 0); }

    /// Runs `frames` frames of 1/60 s in the window; reads the last one back.
    Picture Run(World& world, int frames, const std::string& screenshot = {}) {
        Picture picture;
        WindowOptions options;
        options.title = "Fling render test";
        options.frames = frames;
        options.fixedFrameTime = 1.0 / 60.0;
        options.screenshot = screenshot;
        int left = frames;
        const int code = RunWindow(world, options, [&] {
            if (--left == 0)
                world.FindSystem<GlRenderer>()->ReadPixels(picture.rgba, picture.width, picture.height);
            return true;
        });
        EXPECT_EQ(code, kWindowOk);
        picture.scale = float(picture.width) / float(std::max(1, Display::Width()));
        return picture;
    }

    std::filesystem::path output;
};

/// Pixel (top-left origin, as in the picture) of a world point in a picture of the display's size.
inline Vec2 Pixel(const Camera& camera, Vec3 world) {
    const Vec3 s = camera.WorldToScreenPoint(world);
    return {s.x, camera.PixelHeight() - s.y};
}
