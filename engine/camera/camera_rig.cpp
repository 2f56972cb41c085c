/*
 * Keeps the lists of enabled cameras and brains and drives both once the components' LateUpdate is
 * over. Cameras are posed before brains run, so a brain works from poses of the same frame. The
 * lists hold plain pointers the rig does not own, so whatever is added must be removed before it
 * dies.
 */
#include "engine/camera/camera_rig.h"

#include <algorithm>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/time.h"

CameraRig::CameraRig(World& world) {
    world.Subscribe(WorldPhase::AfterLateUpdate, this, kPhaseOrder);
}

void CameraRig::OnPhase(WorldPhase) {
    // Index loops: a pose update may enable or disable cameras.
    for (size_t i = 0; i < cameras_.size(); ++i) cameras_[i]->UpdatePose(Time::DeltaTime());
    for (size_t i = 0; i < brains_.size(); ++i) {
        CameraBrain* brain = brains_[i];
        brain->ManualUpdate(brain->ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
}

void CameraRig::Add(VirtualCamera* camera) {
    // A repeated Add is ignored, so no camera is eased twice in a frame.
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}

void CameraRig::Remove(VirtualCamera* camera) {
    std::erase(cameras_, camera);
}

void CameraRig::Add(CameraBrain* brain) {
    if (std::find(brains_.begin(), brains_.end(), brain) == brains_.end()) brains_.push_back(brain);
}

void CameraRig::Remove(CameraBrain* brain) {
    std::erase(brains_, brain);
}

VirtualCamera* CameraRig::LiveCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : cameras_) {
        // With priorities 10 and 10 and serials 3 and 7, the second wins wherever it stands in the
        // list.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->ActivationSerial() > best->ActivationSerial()))
            best = c;
    }
    return best;
}
