#pragma once
// Plays a controller's state machine on the bones below its node. Animators advance after Update
// (and after the frame's tweens), before LateUpdate, so LateUpdate sees this frame's pose and may
// adjust it (a head that looks at the camera).
//
// Fields (templates): "controller" (resource path of an AnimatorController), "speed",
// "updateMode" ("Normal" scaled time or "UnscaledTime"), "humanoid" and "humanBones" (the rig's
// bone map: [{"bone": "Head", "node": "mixamorig1_Head"}, ...]).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/human_bones.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/node.h"

enum class AnimatorUpdateMode : int32_t { Normal, UnscaledTime };
template <>
struct EnumNames<AnimatorUpdateMode> {
    static constexpr std::array names{"Normal", "UnscaledTime"};
};

/// Where a layer's current state is.
struct AnimatorStateInfo {
    int32_t nameHash = 0;
    /// Loops played plus the fraction of the current one (1.5: half way through the second).
    float normalizedTime = 0;
    /// Clip length in seconds.
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view name) const { return AnimatorStringToHash(name) == nameHash; }
};

class Animator final : public Component {
public:
    /// The state-name and parameter hash the animator looks names up by.
    static int32_t StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The controller played (an AnimatorController or an override). Setting one starts over:
    /// default states at time 0, parameters at their defaults, bones bound anew. Before the first
    /// Awake (a node switched off as it was built) it is the template's controller, so scripts can
    /// override it on an animator that has not woken yet.
    std::shared_ptr<const RuntimeAnimatorController> RuntimeController() const;
    void SetRuntimeController(std::shared_ptr<const RuntimeAnimatorController> controller);

    // Parameters, by name or by StringToHash. An unknown name or a wrong type is logged and ignored.
    void SetTrigger(std::string_view name);
    void SetTrigger(int32_t hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int32_t hash);
    void SetBool(std::string_view name, bool value);
    void SetBool(int32_t hash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int32_t hash) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int32_t hash, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int32_t hash) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int32_t hash, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int32_t hash) const;

    /// Kept by Play for "play from the start unless that state is already playing".
    static constexpr float kKeepTime = -1.0f;
    /// Switches `layer` (-1: the first layer that has the state) to the state at once, without a
    /// cross-fade. With kKeepTime a state already playing goes on where it is; otherwise it starts
    /// at `normalizedTime`. The pose follows at the next evaluation.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int32_t stateHash, int layer = -1, float normalizedTime = kKeepTime);

    /// Advances by `deltaSeconds` (scaled by `speed`) and writes the pose now; Evaluate(0) applies
    /// the current state without moving time. (Not "Update": that name is the per-frame callback.)
    void Evaluate(float deltaSeconds);
    /// Binds the clips' tracks to the bones anew and starts the state machine over.
    void Rebind();

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    /// The node of a humanoid bone; null for a rig that is not humanoid or lacks the bone. Bones
    /// missing from `humanBones` are found by name: a node called like the bone ("Head"), or ending
    /// in "_" or ":" and its name ("mixamorig1_Head").
    Node* GetBoneTransform(HumanBodyBones bone);

    AssetRef<AnimatorController> controller;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool humanoid = false;
    std::vector<HumanBone> humanBones;

private:
    struct LayerState {
        int state = 0;
        float time = 0;  ///< seconds into the state's clip, loops included
        int next = -1;   ///< destination of a running cross-fade
        float nextTime = 0;
        float fadeElapsed = 0;
        float fadeDuration = 0;
    };
    struct Parameter {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Binding {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<Ref<Node>> bones;  ///< parallel to the clip's tracks
    };

    const AnimatorController* Machine() const { return runtime_ ? &runtime_->Controller() : nullptr; }
    void ResetMachine();
    /// Index of the parameter for `hash` if it has `type`; -1 (logged, naming `name` when given).
    int CheckedParameter(int32_t hash, AnimatorParameterType type, const char* what,
                         std::string_view name) const;
    void SetTrigger(int32_t hash, bool value, std::string_view name);
    void PlayState(int32_t stateHash, int layer, float normalizedTime, std::string_view name);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void StartTransition(LayerState& ls, const AnimatorTransition& t);
    void StepLayer(size_t layerIndex, float dt);
    float StateLength(int layer, int state) const;
    void Sample(int layer, int state, float time, float weight);
    const Binding& BindingFor(const std::shared_ptr<const AnimationClip>& clip);

    std::shared_ptr<const RuntimeAnimatorController> runtime_;
    std::vector<LayerState> layers_;
    std::vector<Parameter> parameters_;
    std::vector<Binding> bindings_;
    std::array<Ref<Node>, static_cast<size_t>(HumanBodyBones::Count)> bones_;
    bool bonesBound_ = false;
};
