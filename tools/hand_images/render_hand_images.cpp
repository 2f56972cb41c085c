// Renders the picture of every hand of the collection from its template "Hands/<name>" into
// "HandImages/Big/<name>.png" under the asset root. Each hand is drawn twice, over black and over
// white, and the two frames give colour and coverage (the difference is the transparency), so the
// pictures have clean transparent edges on any window background. Needs a GL context: run it under
// xvfb-run (tools/hand_images/render_hand_images.sh does).
//
//   fling_hand_images [--assets DIR] [--size PIXELS] [HandName ...]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/window/window_runner.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/render/trail_renderer.h"
#include "game/progress/master_data.h"
#include "game/register_game_components.h"

namespace {
/// Frames each hand is left to settle into its idle pose before the two pictures.
constexpr int kSettleFrames = 3;

struct Shot {
    std::string name;
    Node* root = nullptr;
};

/// The world bounds of every renderer below `node`, trails left out (they only show in flight).
bool ModelBounds(Node& node, Vec3& min, Vec3& max) {
    bool any = false;
    for (Renderer* r : node.GetComponentsInChildren<Renderer>()) {
        if (dynamic_cast<TrailRenderer*>(r)) continue;
        const Bounds b = r->WorldBounds();
        if (b.extents == Vec3(0.0f)) continue;
        min = any ? glm::min(min, b.center - b.extents) : b.center - b.extents;
        max = any ? glm::max(max, b.center + b.extents) : b.center + b.extents;
        any = true;
    }
    return any;
}

/// Points the camera at the hand from the front, a little above and to the side, and moves it in
/// until the model fills most of the picture.
void Frame(Camera& camera, Node& hand) {
    Vec3 min{0.0f}, max{0.0f};
    if (!ModelBounds(hand, min, max)) return;
    const Vec3 centre = (min + max) * 0.5f;
    const float radius = std::max(0.05f, glm::length(max - min) * 0.5f);
    const Vec3 from = glm::normalize(Vec3(0.55f, 0.45f, 1.0f));
    float distance = radius / std::sin(glm::radians(camera.fieldOfView * 0.5f));
    for (int pass = 0; pass < 4; ++pass) {
        camera.node()->SetPosition(centre + from * distance);
        camera.node()->LookAt(centre);
        // The corner farthest out on screen decides how much closer the camera may come.
        float reach = 0;
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 p((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y,
                         (corner & 4) ? max.z : min.z);
            const Vec3 v = camera.WorldToViewportPoint(p);
            reach = std::max({reach, std::abs(v.x - 0.5f) * 2, std::abs(v.y - 0.5f) * 2});
        }
        if (reach <= 0) break;
        distance *= 0.3f + 0.7f * reach / 0.88f;
    }
    camera.nearClipPlane = std::max(0.01f, distance - radius * 2);
    camera.farClipPlane = distance + radius * 2;
}

/// Colour and coverage from the same frame over black and over white.
std::vector<uint8_t> Matte(const std::vector<uint8_t>& overBlack, const std::vector<uint8_t>& overWhite) {
    std::vector<uint8_t> out(overBlack.size());
    for (size_t i = 0; i + 3 < out.size(); i += 4) {
        int coverage = 0;
        for (int c = 0; c < 3; ++c) coverage += 255 - (overWhite[i + c] - overBlack[i + c]);
        const int alpha = std::clamp(coverage / 3, 0, 255);
        for (int c = 0; c < 3; ++c)
            out[i + c] = alpha == 0 ? 0 : static_cast<uint8_t>(std::min(255, overBlack[i + c] * 255 / alpha));
        out[i + 3] = static_cast<uint8_t>(alpha);
    }
    return out;
}
}  // namespace

int main(int argc, char** argv) {
    std::string assets = FLING_DEFAULT_ASSET_DIR;
    int size = 512;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (arg == "--size" && i + 1 < argc) {
            size = std::atoi(argv[++i]);
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "usage: fling_hand_images [--assets DIR] [--size PIXELS] [HandName ...]\n");
            return 2;
        } else {
            names.push_back(arg);
        }
    }
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "fling_hand_images: --size must be 16 to 4096 pixels\n");
        return 2;
    }
    if (names.empty())
        for (const HandMaster& hand : MasterData("v024_On_02_Oct").hands) names.push_back(hand.name);

    Resources::SetRoot(assets);
    RegisterAllAssetLoaders();
    RegisterAllComponents(ComponentRegistry::Get());
    std::string reason;
    if (!CanOpenWindow(&reason)) {
        std::fprintf(stderr, "fling_hand_images: no GL context (%s); run it under xvfb-run\n",
                     reason.c_str());
        return 1;
    }

    World world;
    Node* cameraNode = world.CreateNode("Camera");
    cameraNode->SetTag("MainCamera");
    Camera* camera = cameraNode->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->fieldOfView = 30;
    Node* sun = world.CreateNode("Sun");
    sun->SetEulerAngles(Vec3(40, -30, 0));
    sun->AddComponent<Light>()->intensity = 1.1f;
    RenderSettings& lighting = RenderSettings::Of(world);
    lighting.ambientSkyColor = Color(0.75f, 0.77f, 0.82f, 1);
    lighting.ambientGroundColor = Color(0.45f, 0.43f, 0.42f, 1);

    std::vector<Shot> shots;
    for (const std::string& name : names) {
        Node* hand = Instantiate(world, "Hands/" + name);
        if (!hand) {
            std::fprintf(stderr, "fling_hand_images: Hands/%s does not load; skipped\n", name.c_str());
            continue;
        }
        // The picture is of the fist: the stretchy arm and the resting rig stay out of it.
        if (Node* arm = hand->Find("Arm")) arm->SetActive(false);
        hand->SetActive(false);
        shots.push_back({name, hand});
    }
    if (shots.empty()) return 1;

    const std::filesystem::path outDir = std::filesystem::path(assets) / "HandImages" / "Big";
    std::filesystem::create_directories(outDir);
    size_t current = 0;
    int frame = 0;
    int failures = 0;
    std::vector<uint8_t> overBlack;
    WindowOptions options;
    options.title = "Fling hand pictures";
    options.width = size;
    options.height = size;
    options.hidden = true;
    options.vsync = false;
    options.fixedFrameTime = 1.0 / 60.0;
    shots[0].root->SetActive(true);
    camera->backgroundColor = Color(0, 0, 0, 1);
    const int status = RunWindow(world, options, [&] {
        Shot& shot = shots[current];
        ++frame;
        if (frame == kSettleFrames) Frame(*camera, *shot.root);
        if (frame <= kSettleFrames) return true;
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!world.System<GlRenderer>().ReadPixels(rgba, w, h)) {
            ++failures;
            return false;
        }
        if (frame == kSettleFrames + 1) {
            overBlack = std::move(rgba);
            camera->backgroundColor = Color(1, 1, 1, 1);
            return true;
        }
        const std::string file = (outDir / (shot.name + ".png")).string();
        if (ScreenCapture::WritePng(file, w, h, Matte(overBlack, rgba)))
            std::printf("%s\n", std::filesystem::relative(file, assets).c_str());
        else
            ++failures;
        shot.root->SetActive(false);
        camera->backgroundColor = Color(0, 0, 0, 1);
        frame = 0;
        if (++current == shots.size()) return false;
        shots[current].root->SetActive(true);
        return true;
    });
    if (status != kWindowOk) return 1;
    return failures == 0 && shots.size() == names.size() ? 0 : 1;
}
