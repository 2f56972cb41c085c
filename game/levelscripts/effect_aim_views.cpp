/*
 * Polls the pointer flag each Update and acts only when it differs from pressed_. Positions to
 * return to are read in Start, so the markers must already stand at rest by then.
 */
#include "game/levelscripts/effect_aim_views.h"

#include "engine/camera/follow_zoom.h"
#include "engine/core/fields.h"
#include "game/flow/main.h"
#include "game/player/input_manager.h"

namespace {
// A missing link in the chain reads as not pressed, so losing the input during a press causes a
// release.
bool PointerDown() {
    return Main::instance && Main::instance->input && Main::instance->input->pointerDown;
}
}  // namespace

void DummyImage::Start() {
    if (dummy) rest_ = dummy->Position();
}

void DummyImage::Update() {
    // Edges of the held flag: a press and release within one frame of each other still count.
    const bool down = PointerDown();
    if (down == pressed_) return;
    pressed_ = down;
    // This node's position is read once, at the press; the marker does not follow it afterwards.
    if (dummy) dummy->SetPosition(down ? node()->Position() : rest_);
}

void DummyImage::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("dummy", dummy);
}

void Sniper::Start() {
    if (dummy) rest_ = dummy->Position();
    if (followZoom) initialMaxFov_ = followZoom->maxFOV;
}

void Sniper::Update() {
    const bool down = PointerDown();
    if (down == pressed_) return;
    if (down)
        Press();
    else
        Release();
}

void Sniper::Press() {
    pressed_ = true;
    if (dummy && target) dummy->SetPosition(target->Position());
    if (followZoom) followZoom->minFOV = zoomScale;
}

void Sniper::Release() {
    pressed_ = false;
    if (dummy) dummy->SetPosition(rest_);
    // Starting from maxFOV 60 with zoomScale 10, a press sets minFOV to 10 and the release sets it
    // to 60.
    if (followZoom) followZoom->minFOV = initialMaxFov_;
}

void Sniper::SetZoom(float scale) {
    if (!pressed_) zoomScale = scale;
}

void Sniper::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("dummy", dummy);
    v("target", target);
    v("followZoom", followZoom);
    v("zoomScale", zoomScale, FieldRange::Between(1, 179));
}
