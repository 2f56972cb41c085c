/*
 * Holds the one current quality asset in a function-local static and maps its fields by name for
 * loading and saving.
 */
#include "engine/render/render_quality.h"

#include "engine/core/fields.h"

namespace {
std::shared_ptr<RenderQuality>& Active() {
    static std::shared_ptr<RenderQuality> active;
    return active;
}
}  // namespace

void RenderQuality::Fields(FieldVisitor& v) {
    v("renderScale", renderScale);
    v("msaaSamples", msaaSamples);
    v("shadowCascades", shadowCascades);
    v("shadowDistance", shadowDistance);
    v("mainLightShadowmapResolution", mainLightShadowmapResolution);
}

std::shared_ptr<RenderQuality> RenderQuality::Current() {
    // Made when the slot is empty, so SetCurrent(nullptr) shows up as fresh defaults on the next
    // call.
    if (!Active()) Active() = std::make_shared<RenderQuality>();
    return Active();
}

void RenderQuality::SetCurrent(std::shared_ptr<RenderQuality> quality) {
    Active() = std::move(quality);
}
