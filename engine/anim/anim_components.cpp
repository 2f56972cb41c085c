/*
 * Connects the animation types to the engine: two component types for templates and scene events,
 * and two asset loaders for Resources. Both loaders go through LoadJson, which reads the whole
 * file into memory and hands the text to the type's own Parse. A read or parse failure is logged
 * and ends as a null asset.
 */
#include "engine/anim/anim_components.h"

#include <fstream>
#include <sstream>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/springy_bone.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace {
/// Runs `parse` on the file's text; logs and returns null on failure.
template <class T, class Parse>
std::shared_ptr<Asset> LoadJson(const std::string& file, Parse parse) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("{}: cannot be read", file);
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    // Parse gets the file name for its messages, so its error is logged below without a prefix.
    std::shared_ptr<T> asset = parse(text.str(), file, &error);
    if (!asset) Log::Error("{}", error);
    return asset;
}

}  // namespace

void RegisterAnimComponents(ComponentRegistry& registry) {
    // "Play" passes layer -1 and time 0, so it takes the first layer that has the state and
    // restarts it even if it is already playing.
    registry.Register<Animator>("Animator")
        .Operation("SetTrigger", [](Animator& a, const std::string& name) { a.SetTrigger(name); })
        .Operation("ResetTrigger", [](Animator& a, const std::string& name) { a.ResetTrigger(name); })
        .Operation("Play", [](Animator& a, const std::string& name) { a.Play(name, -1, 0.0f); })
        .Operation("Rebind", &Animator::Rebind);
    registry.Register<SpringyBone>("SpringyBone");
}

void RegisterAnimAssetLoaders() {
    Resources::RegisterLoader<AnimationClip>({".anim.json"}, [](const std::string& file, const std::string&) {
        return LoadJson<AnimationClip>(file, AnimationClip::Parse);
    });
    Resources::RegisterLoader<AnimatorController>(
        {".controller.json"}, [](const std::string& file, const std::string&) {
            return LoadJson<AnimatorController>(file, AnimatorController::Parse);
        });
}
