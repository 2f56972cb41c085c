// The game's UI laid out at every supported screen shape (phones from 9:16 to 9:21, a 3:4
// tablet): every shown text stays inside its box, the level-complete banner included, and the
// frame-rate overlay leaves the debug menu's texts readable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_session.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/display.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/main.h"
#include "game/flow/main_ui.h"
#include "services/hypercasual/fps_view.h"
#include "services/hypercasual/system_service.h"
#include "services/zenlo/debug_menu_base.h"

using Zenlo::HyperCasual::FpsView;
using Zenlo::HyperCasual::SystemService;

namespace {
/// A text's glyph boxes in canvas units.
Rect CanvasGlyphBounds(const Text& text) {
    // Maps the glyph quads from the rect's local space to the canvas by comparing the two sizes.
    // If a rect runs from x = -50 to 50 and its canvas corners from 300 to 500, the scale is 2, so
    // a glyph edge at -25 lands at 300 + 25 * 2 = 350. This holds for rects that are not rotated.
    // The floor of 1e-6 prevents a division by zero when the rect has no size.
    const RectTransform* rt = text.node()->GetComponent<RectTransform>();
    const Rect local = rt->GetRect();
    Vec2 corners[4];
    rt->GetCanvasCorners(corners);
    const Vec2 scale = (corners[2] - corners[0]) / glm::max(local.Size(), Vec2(1e-6f));
    // Starts inside out so that the first quad sets both ends. A text without quads would return
    // this inverted box, so callers must skip such texts first.
    Vec2 min(1e9f), max(-1e9f);
    for (const GlyphQuad& q : text.Generator().Quads()) {
        min = glm::min(min, q.min);
        max = glm::max(max, q.max);
    }
    return Rect::MinMax(corners[0] + (min - local.Min()) * scale, corners[0] + (max - local.Min()) * scale);
}

bool Overlap(const Rect& a, const Rect& b) {
    // The comparisons are strict, so boxes that only share an edge do not overlap: one ending at x
    // = 10 and one starting at x = 10 give 10 < 10, which is false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class UiFit : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    // Display is reached through static calls, so it is reset to keep one screen shape from
    // carrying over into the next test.
    void TearDown() override { Display::Reset(); }
};
}  // namespace

TEST_P(UiFit, EveryShownTextStaysInItsBoxAndTheFrameRateLeavesTheMenuReadable) {
    const auto [width, height] = GetParam();
    // The folder name holds the screen size, so shapes run side by side do not delete each other's
    // data.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() /
        ("fling_ui_fit_" + std::to_string(width) + "x" + std::to_string(height));
    // A failed ASSERT returns before the cleanup at the end of the test, so an earlier run may
    // have left files here.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Log::SetEcho(false);
    AppOptions o;
    o.assets = FLING_ASSET_DIR;
    o.dataDir = data.string();
    o.seeded = true;
    o.seed = 1;
    o.posed = true;
    o.width = width;
    o.height = height;
    GameSession session;
    ASSERT_TRUE(session.Configure(o));
    ASSERT_TRUE(session.Start(true));
    World& world = session.world();
    for (int i = 0; i < 5; ++i) world.Frame(1.0 / 60.0);
    ASSERT_NE(session.main().mainUi.Get(), nullptr);
    // The banner, the debug menu and the frame-rate view are all switched on before the next 30
    // frames, which give them half a second to be laid out together.
    session.main().mainUi->ShowLevelComplete();
    SystemService* service = world.FindObjectOfType<SystemService>();
    ASSERT_NE(service, nullptr);
    service->ShowDebugMenu();
    service->SetEnableFpsView(true);
    for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60.0);

    int checked = 0;
    bool bannerChecked = false;
    for (Text* text : world.FindObjectsOfType<Text>()) {
        if (!text->IsActiveAndEnabled() || text->text.empty() || text->Generator().Quads().empty()) continue;
        // The box and the quads are both in the rect's local space, so they compare directly, with
        // one unit of tolerance on each side.
        const Rect box = text->node()->GetComponent<RectTransform>()->GetRect();
        const std::string where = text->node()->Name() + " \"" + text->text + "\"";
        for (const GlyphQuad& q : text->Generator().Quads()) {
            ASSERT_GE(q.min.x, box.x - 1) << where;
            ASSERT_LE(q.max.x, box.x + box.width + 1) << where;
            ASSERT_GE(q.min.y, box.y - 1) << where;
            ASSERT_LE(q.max.y, box.y + box.height + 1) << where;
        }
        ++checked;
        if (text->text == "LEVEL COMPLETE!") bannerChecked = true;
    }
    // The loop above would also pass if it found no text at all, so a minimum count and the banner
    // flag prove that it looked at something.
    EXPECT_GT(checked, 5);
    EXPECT_TRUE(bannerChecked) << "the banner's words were laid out";

    FpsView* fps = world.FindObjectOfType<FpsView>();
    ASSERT_NE(fps, nullptr);
    Vec2 corners[4];
    fps->node()->GetComponent<RectTransform>()->GetCanvasCorners(corners);
    const Rect overlay = Rect::MinMax(corners[0], corners[2]);
    for (Text* text : world.FindObjectsOfType<Text>()) {
        if (!text->IsActiveAndEnabled() || text->Generator().Quads().empty()) continue;
        // The banner and other game texts may lie under the overlay; only texts that belong to a
        // debug menu must stay clear of it.
        if (!text->node()->GetComponentInParent<Zenlo::DebugMenuBase>()) continue;
        EXPECT_FALSE(Overlap(overlay, CanvasGlyphBounds(*text)))
            << "the frame rate covers \"" << text->text << "\"";
    }
    std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, UiFit,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{1080, 2340},
                                           std::pair{1080, 2520}, std::pair{1536, 2048}),
                         [](const auto& info) {
                             // Produces names such as "1080x2340"; gtest accepts only letters,
                             // digits and underscores here, and each name must be unique.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });
