#pragma once
// State machines for the Animator. An AnimatorController is an asset loaded from
// "<path>.controller.json" (for example "Animations/Controllers/Enemy"):
//
//   { "parameters": [ { "name": "triggerGrab", "type": "Trigger" },
//                     { "name": "Walk", "type": "Bool", "default": false } ],    // Int, Float too
//     "layers": [ { "name": "Base Layer", "weight": 1, "defaultState": "Idle",
//       "states": [ { "name": "Idle", "clip": "Animations/HandIdle", "speed": 1 },
//                   { "name": "Default", "slot": "Default" } ],                  // a slot to override
//       "transitions": [ { "from": "Idle", "to": "Grab",                         // "from": "Any" too
//                          "conditions": [ { "parameter": "triggerGrab", "mode": "If" } ],
//                          "hasExitTime": false, "exitTime": 0.9, "duration": 0.1, "offset": 0 } ] } ] }
//
// Every state plays the clip of a slot. A slot is named by "slot" or else by the clip's name, and
// states naming the same slot share it; an AnimatorOverrideController swaps the clips of slots by
// name. Condition modes: If, IfNot (bools and triggers), Greater, Less (ints and floats), Equals,
// NotEqual (ints). Transition durations are seconds of cross-fade; "offset" is the normalised time
// at which the destination starts.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/asset.h"

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    int32_t hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int parameter = 0;  ///< index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  ///< state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// Normalised time of the source state at which the transition may fire.
    float exitTime = 0.75f;
    float duration = 0;
    float offset = 0;
    bool canTransitionToSelf = true;
};

struct AnimatorState {
    std::string name;
    int32_t nameHash = 0;
    int slot = 0;  ///< index into the controller's slots
    float speed = 1;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
};

struct AnimationSlot {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  ///< may be null until overridden
};

class AnimatorController;

/// What an Animator plays: a controller, or an override of one.
class RuntimeAnimatorController : public Asset {
public:
    /// The state machine.
    virtual const AnimatorController& Controller() const = 0;
    /// The clip a slot plays (null for an empty slot).
    virtual const std::shared_ptr<const AnimationClip>& ClipForSlot(size_t slot) const = 0;
};

class AnimatorController final : public RuntimeAnimatorController {
public:
    const AnimatorController& Controller() const override { return *this; }
    const std::shared_ptr<const AnimationClip>& ClipForSlot(size_t slot) const override {
        return slots[slot].clip;
    }
    /// Index of the slot named `name`, or -1.
    int FindSlot(std::string_view name) const;
    /// Index of the parameter with `hash`, or -1.
    int FindParameter(int32_t hash) const;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::vector<AnimationSlot> slots;

    /// Parses controller JSON, loading its clips through Resources; null with `error` (naming `file`
    /// and the JSON path) on bad content or a missing clip.
    static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& file,
                                                     std::string* error);
};

/// Name hash of states and parameters, the same for the same name in every run.
int32_t AnimatorStringToHash(std::string_view name);
