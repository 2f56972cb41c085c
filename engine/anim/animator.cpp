/*
 * Runs a controller's layered state machine and writes the resulting pose onto the nodes below the
 * animator. SetRuntimeController and Rebind rebuild the layer states and parameter values through
 * ResetMachine; the setters and Play then change that data, and Evaluate steps the layers before
 * it samples their clips onto bones. `layers_` and `parameters_` run parallel to the controller's
 * own lists, so an index found in one is used in the other. Track bindings and humanoid bones are
 * looked up on first use and then kept. Until a runtime controller is set, Evaluate does nothing
 * and parameter calls log a warning.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/anim/animator_system.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {
/// Length of a state with no clip; long enough that exit times still mean something.
constexpr float kEmptyStateLength = 1.0f;

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

/// True when the normalised time passed `exit` (in some loop, for exit times below 1).
bool Crossed(float previous, float current, float exit) {
    // Paused or backward time crosses nothing.
    if (current <= previous) return false;
    // An exit of 1 or more is a single point counted from the state's start: 2.5 lies half way
    // through the third loop.
    if (exit >= 1.0f) return previous < exit && current >= exit;
    // Takes the latest occurrence of `exit` at or before `current`. Going from 0.9 to 1.1 with
    // exit 0.95, the first target 1.95 is too late, so it steps back to 0.95, which lies after 0.9
    // and counts.
    float target = std::floor(current) + exit;
    if (target > current) target -= 1.0f;
    return target >= 0.0f && target > previous;
}

// Searches depth first, a parent before its children, so the first match in tree order wins. For
// "Head", "mixamorig1_Head" matches but "ForeHead" does not, as the character before the suffix
// must be a separator.
Node* FindByBoneName(Node* node, std::string_view bone) {
    const std::string& name = node->Name();
    if (name == bone) return node;
    if (name.size() > bone.size() && name.compare(name.size() - bone.size(), bone.size(), bone) == 0) {
        char before = name[name.size() - bone.size() - 1];
        if (before == '_' || before == ':') return node;
    }
    for (const auto& child : node->Children())
        if (Node* found = FindByBoneName(child.get(), bone)) return found;
    return nullptr;
}
}  // namespace

void HumanBone::Fields(FieldVisitor& v) {
    v("bone", bone);
    v("node", node);
}

void Animator::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("controller", controller);
    v("speed", speed);
    v("updateMode", updateMode);
    v("humanoid", humanoid);
    v("humanBones", humanBones);
}

void Animator::Awake() {
    // A controller that a script set before waking stays; the template's is taken only when there
    // is none.
    if (!runtime_ && controller) SetRuntimeController(controller.Shared());
}

std::shared_ptr<const RuntimeAnimatorController> Animator::RuntimeController() const {
    if (runtime_) return runtime_;
    return controller ? controller.Shared() : nullptr;
}

void Animator::OnEnable() {
    world().System<AnimatorSystem>().Add(this);
}

void Animator::OnDisable() {
    world().System<AnimatorSystem>().Remove(this);
}

void Animator::SetRuntimeController(std::shared_ptr<const RuntimeAnimatorController> c) {
    runtime_ = std::move(c);
    // The bindings belong to the old controller's clips and would keep them alive. The humanoid
    // bones depend on the nodes, not on the clips, so they are left as they are.
    bindings_.clear();
    ResetMachine();
}

void Animator::Rebind() {
    // Lookups are cached, failed ones included, so this is what makes nodes added or renamed below
    // the animator visible to it.
    bindings_.clear();
    bonesBound_ = false;
    ResetMachine();
}

void Animator::ResetMachine() {
    layers_.clear();
    parameters_.clear();
    const AnimatorController* m = Machine();
    // Without a controller both lists stay empty, so the layer range checks elsewhere turn every
    // index away.
    if (!m) return;
    for (const AnimatorLayer& layer : m->layers) {
        LayerState ls;
        ls.state = layer.defaultState;
        layers_.push_back(ls);
    }
    // Each entry has room for a float, an int and a bool; triggers share the bool.
    for (const AnimatorParameter& p : m->parameters)
        parameters_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
}

// Parameters --------------------------------------------------------------------------------------

int Animator::CheckedParameter(int32_t hash, AnimatorParameterType type, const char* what,
                               std::string_view name) const {
    const AnimatorController* m = Machine();
    // Having no controller counts as an unknown parameter, so a value set that early is logged and
    // dropped, not stored for later.
    int index = m ? m->FindParameter(hash) : -1;
    // Formatted only for a warning: parameters are set every frame.
    auto label = [&] {
        return name.empty() ? fmt::format("with hash {}", hash) : fmt::format("\"{}\"", name);
    };
    if (index < 0) {
        Log::Warning("Animator.{}: parameter {} does not exist (node \"{}\")", what, label(), node()->Name());
        return -1;
    }
    AnimatorParameterType actual = m->parameters[static_cast<size_t>(index)].type;
    if (actual != type) {
        Log::Warning("Animator.{}: parameter {} is of type {}, not {}", what, label(), TypeName(actual),
                     TypeName(type));
        return -1;
    }
    return index;
}

void Animator::SetTrigger(int32_t hash, bool value, std::string_view name) {
    int i =
        CheckedParameter(hash, AnimatorParameterType::Trigger, value ? "SetTrigger" : "ResetTrigger", name);
    // A trigger is a bool that stays set until a transition testing it starts, ResetTrigger clears
    // it or the machine is reset.
    if (i >= 0) parameters_[static_cast<size_t>(i)].b = value;
}
void Animator::SetTrigger(std::string_view name) {
    SetTrigger(StringToHash(name), true, name);
}
void Animator::SetTrigger(int32_t hash) {
    SetTrigger(hash, true, {});
}
void Animator::ResetTrigger(std::string_view name) {
    SetTrigger(StringToHash(name), false, name);
}
void Animator::ResetTrigger(int32_t hash) {
    SetTrigger(hash, false, {});
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = CheckedParameter(StringToHash(name), AnimatorParameterType::Bool, "SetBool", name);
    if (i >= 0) parameters_[static_cast<size_t>(i)].b = value;
}
void Animator::SetBool(int32_t hash, bool value) {
    int i = CheckedParameter(hash, AnimatorParameterType::Bool, "SetBool", {});
    if (i >= 0) parameters_[static_cast<size_t>(i)].b = value;
}
// An unknown or wrongly typed parameter reads as false here, and as 0 in the number getters.
bool Animator::GetBool(std::string_view name) const {
    int i = CheckedParameter(StringToHash(name), AnimatorParameterType::Bool, "GetBool", name);
    return i >= 0 && parameters_[static_cast<size_t>(i)].b;
}
bool Animator::GetBool(int32_t hash) const {
    int i = CheckedParameter(hash, AnimatorParameterType::Bool, "GetBool", {});
    return i >= 0 && parameters_[static_cast<size_t>(i)].b;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = CheckedParameter(StringToHash(name), AnimatorParameterType::Int, "SetInteger", name);
    if (i >= 0) parameters_[static_cast<size_t>(i)].i = value;
}
void Animator::SetInteger(int32_t hash, int value) {
    int i = CheckedParameter(hash, AnimatorParameterType::Int, "SetInteger", {});
    if (i >= 0) parameters_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    int i = CheckedParameter(StringToHash(name), AnimatorParameterType::Int, "GetInteger", name);
    return i >= 0 ? parameters_[static_cast<size_t>(i)].i : 0;
}
int Animator::GetInteger(int32_t hash) const {
    int i = CheckedParameter(hash, AnimatorParameterType::Int, "GetInteger", {});
    return i >= 0 ? parameters_[static_cast<size_t>(i)].i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = CheckedParameter(StringToHash(name), AnimatorParameterType::Float, "SetFloat", name);
    if (i >= 0) parameters_[static_cast<size_t>(i)].f = value;
}
void Animator::SetFloat(int32_t hash, float value) {
    int i = CheckedParameter(hash, AnimatorParameterType::Float, "SetFloat", {});
    if (i >= 0) parameters_[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    int i = CheckedParameter(StringToHash(name), AnimatorParameterType::Float, "GetFloat", name);
    return i >= 0 ? parameters_[static_cast<size_t>(i)].f : 0.0f;
}
float Animator::GetFloat(int32_t hash) const {
    int i = CheckedParameter(hash, AnimatorParameterType::Float, "GetFloat", {});
    return i >= 0 ? parameters_[static_cast<size_t>(i)].f : 0.0f;
}

// States ------------------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    PlayState(StringToHash(stateName), layer, normalizedTime, stateName);
}

void Animator::Play(int32_t stateHash, int layer, float normalizedTime) {
    PlayState(stateHash, layer, normalizedTime, {});
}

void Animator::PlayState(int32_t stateHash, int layer, float normalizedTime, std::string_view name) {
    const AnimatorController* m = Machine();
    int layerCount = m ? static_cast<int>(m->layers.size()) : 0;
    // A negative layer tries each layer in turn until one has the state; otherwise the body runs
    // for that layer alone. A layer past the end never enters the loop and falls through to the
    // warning.
    for (int li = layer < 0 ? 0 : layer; li < layerCount && (layer < 0 || li == layer); ++li) {
        const auto& states = m->layers[static_cast<size_t>(li)].states;
        for (size_t si = 0; si < states.size(); ++si) {
            if (states[si].nameHash != stateHash) continue;
            LayerState& ls = layers_[static_cast<size_t>(li)];
            int state = static_cast<int>(si);
            // Every comparison with NaN is false, so the negated test catches it where a plain `<
            // 0` would not.
            bool keep = !(normalizedTime >= 0.0f);  // kKeepTime, any negative, NaN
            // This does not apply while a cross-fade runs: the fade is then dropped and the state
            // starts from 0.
            if (keep && ls.state == state && ls.next < 0) return;
            ls.next = -1;
            ls.state = state;
            // A normalised time of 0.5 in a 2 second clip gives 1 second. Values above 1 are kept
            // and start in a later loop.
            ls.time = keep ? 0.0f : normalizedTime * StateLength(li, state);
            return;
        }
    }
    std::string label = name.empty() ? fmt::format("with hash {}", stateHash) : fmt::format("\"{}\"", name);
    Log::Warning("Animator.Play: no state {} in layer {} of \"{}\" (node \"{}\")", label, layer,
                 runtime_ ? runtime_->Path() : std::string("no controller"), node()->Name());
}

// Needs a runtime controller and valid indices, which the callers see to. They divide by the
// result, so it is kept above 0 even for a clip of zero length.
float Animator::StateLength(int layer, int state) const {
    const AnimatorState& st =
        Machine()->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    const auto& clip = runtime_->ClipForSlot(static_cast<size_t>(st.slot));
    if (!clip) return kEmptyStateLength;
    return std::max(clip->length, 1e-4f);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const AnimatorController* m = Machine();
    if (!m || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    // During a cross-fade this is still the state being left; `state` changes when the fade ends.
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    const AnimatorState& st = m->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
    const auto& clip = runtime_->ClipForSlot(static_cast<size_t>(st.slot));
    float length = StateLength(layer, ls.state);
    // After 3 seconds of a 2 second clip the normalised time is 1.5. Without a clip the reported
    // length is 0, although the time was divided by kEmptyStateLength.
    return {st.nameHash, ls.time / length, clip ? clip->length : 0.0f, clip && clip->loop};
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(layers_.size()) &&
           layers_[static_cast<size_t>(layer)].next >= 0;
}

// The conditions are joined by "and", so a transition without conditions passes at once.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    const AnimatorController& m = *Machine();
    for (const AnimatorCondition& c : t.conditions) {
        const Parameter& p = parameters_[static_cast<size_t>(c.parameter)];
        bool isInt = m.parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Int;
        float value = isInt ? static_cast<float>(p.i) : p.f;
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If:
                holds = p.b;
                break;
            case ConditionMode::IfNot:
                holds = !p.b;
                break;
            case ConditionMode::Greater:
                holds = value > c.threshold;
                break;
            case ConditionMode::Less:
                holds = value < c.threshold;
                break;
            case ConditionMode::Equals:
                // The threshold is rounded, not cut off: 1.9999 compares as 2, where a plain cast
                // would give 1.
                holds = p.i == static_cast<int>(std::lround(c.threshold));
                break;
            case ConditionMode::NotEqual:
                holds = p.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::StartTransition(LayerState& ls, const AnimatorTransition& t) {
    const AnimatorController& m = *Machine();
    // Firing uses up the triggers it tested, so one SetTrigger moves the machine once.
    for (const AnimatorCondition& c : t.conditions)
        if (m.parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            parameters_[static_cast<size_t>(c.parameter)].b = false;
    // The index comes from pointer subtraction, so `ls` must be an element of `layers_` and not a
    // copy.
    int layer = static_cast<int>(&ls - layers_.data());
    // `offset` is a fraction of the destination's length: 0.25 in a 2 second clip starts at 0.5
    // seconds.
    float start = t.offset * StateLength(layer, t.to);
    // Switching at once here also ensures that `fadeDuration` is above 0 whenever `next` is set,
    // which Evaluate needs to divide by it.
    if (t.duration <= 0.0f) {
        ls.state = t.to;
        ls.time = start;
        ls.next = -1;
        return;
    }
    ls.next = t.to;
    ls.nextTime = start;
    ls.fadeElapsed = 0.0f;
    ls.fadeDuration = t.duration;
}

void Animator::StepLayer(size_t li, float dt) {
    const AnimatorLayer& layer = Machine()->layers[li];
    LayerState& ls = layers_[li];
    int layerIndex = static_cast<int>(li);
    float previous = ls.time / StateLength(layerIndex, ls.state);
    // Time runs on past the clip's length and is wrapped or clamped only in Sample; the loop count
    // must survive for exit times above 1.
    ls.time += dt * layer.states[static_cast<size_t>(ls.state)].speed;
    if (ls.next >= 0) {
        ls.nextTime += dt * layer.states[static_cast<size_t>(ls.next)].speed;
        ls.fadeElapsed += dt;
        // Triggers set meanwhile are not used up, so they can still fire once the fade is over.
        if (ls.fadeElapsed < ls.fadeDuration) return;  // no new transition while one fades
        ls.state = ls.next;
        ls.time = ls.nextTime;
        ls.next = -1;
        // The old value was measured in the state just left. Restarting from the new state's time
        // makes the step empty, so no exit time is crossed on the frame a fade ends, while
        // transitions without one can still start.
        previous = ls.time / StateLength(layerIndex, ls.state);
    }
    float current = ls.time / StateLength(layerIndex, ls.state);
    // Transitions from any state win over the current state's own, as listed.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : layer.transitions) {
            bool fromAny = t.from == AnimatorTransition::kAnyState;
            // Pass 0 looks at the any-state transitions and pass 1 at those leaving the current
            // state.
            if (fromAny != (pass == 0) || (!fromAny && t.from != ls.state)) continue;
            // Without this test a condition that stays true would restart the same state again and
            // again. Exit times, tested next, are ignored for any-state transitions.
            if (fromAny && !t.canTransitionToSelf && t.to == ls.state) continue;
            if (t.hasExitTime && !fromAny && !Crossed(previous, current, t.exitTime)) continue;
            if (!ConditionsHold(t)) continue;
            StartTransition(ls, t);
            return;
        }
    }
}

void Animator::Evaluate(float deltaSeconds) {
    const AnimatorController* m = Machine();
    if (!m) return;
    float dt = deltaSeconds * speed;
    // Layers step in order and share `parameters_`, so a trigger used up by a lower layer is
    // already gone for the higher ones in this call.
    for (size_t li = 0; li < layers_.size(); ++li) StepLayer(li, dt);
    for (size_t li = 0; li < layers_.size(); ++li) {
        // The first layer has full weight whatever its setting. Later layers blend over the pose
        // written before them, so their order matters.
        float weight = li == 0 ? 1.0f : Math::Clamp01(m->layers[li].weight);
        if (weight <= 0.0f) continue;
        const LayerState& ls = layers_[li];
        int layer = static_cast<int>(li);
        Sample(layer, ls.state, ls.time, weight);
        // The destination is blended over the source pose just written: on the first layer, 0.1
        // seconds into a 0.4 second fade gives it a weight of 0.25.
        if (ls.next >= 0)
            Sample(layer, ls.next, ls.nextTime, weight * Math::Clamp01(ls.fadeElapsed / ls.fadeDuration));
    }
}

void Animator::Sample(int layer, int state, float time, float weight) {
    const AnimatorState& st =
        Machine()->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    const auto& clip = runtime_->ClipForSlot(static_cast<size_t>(st.slot));
    if (!clip) return;
    float t = 0.0f;
    // A clip of zero length stays at time 0, which avoids dividing by zero. Rounding down also
    // wraps backward play: with length 2, time 5 gives 1 and -0.5 gives 1.5.
    if (clip->length > 0.0f) {
        t = clip->loop ? time - std::floor(time / clip->length) * clip->length
                       : Math::Clamp(time, 0.0f, clip->length);
    }
    const Binding& binding = BindingFor(clip);
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
        Node* bone = binding.bones[i].Get();
        // A track without its bone is skipped, and the rest of the clip still plays.
        if (!bone) continue;
        const AnimationTrack& track = clip->tracks[i];
        if (!track.position.empty()) {
            Vec3 p = SampleKeys(track.position, t);
            // Below full weight the blend starts from what the node holds now, such as a lower
            // layer's result, so sampling twice is not the same as sampling once.
            bone->SetLocalPosition(weight >= 1.0f ? p
                                                  : Math::LerpUnclamped(bone->LocalPosition(), p, weight));
        }
        if (!track.rotation.empty()) {
            Quat q = SampleKeys(track.rotation, t);
            bone->SetLocalRotation(weight >= 1.0f ? q : Math::Slerp(bone->LocalRotation(), q, weight));
        }
        if (!track.scale.empty()) {
            Vec3 s = SampleKeys(track.scale, t);
            bone->SetLocalScale(weight >= 1.0f ? s : Math::LerpUnclamped(bone->LocalScale(), s, weight));
        }
    }
}

// The result refers into `bindings_`, so use it before another call adds an entry or the bindings
// are cleared.
const Animator::Binding& Animator::BindingFor(const std::shared_ptr<const AnimationClip>& clip) {
    // A binding keeps its clip alive, so an equal pointer is the same clip and not a new one at a
    // reused address.
    for (const Binding& b : bindings_)
        if (b.clip == clip) return b;
    Binding binding{clip, {}};
    binding.bones.reserve(clip->tracks.size());
    // A bone that is not found still gets an entry, which keeps the list parallel to the tracks.
    for (const AnimationTrack& track : clip->tracks) binding.bones.emplace_back(node()->Find(track.path));
    bindings_.push_back(std::move(binding));
    return bindings_.back();
}

Node* Animator::GetBoneTransform(HumanBodyBones bone) {
    if (!humanoid || bone >= HumanBodyBones::Count) return nullptr;
    if (!bonesBound_) {
        // The first call looks up all bones at once. Later changes to `humanBones` or to the nodes
        // count only after Rebind.
        bonesBound_ = true;
        const auto& names = EnumNames<HumanBodyBones>::names;
        // `i` serves as both name index and enum value, so the names must be in enum order and no
        // more than Count.
        for (size_t i = 0; i < names.size(); ++i) {
            Node* found = nullptr;
            // There is no early exit, so the last entry for a bone decides. If its node is not
            // found, the search by name takes over.
            for (const HumanBone& mapped : humanBones)
                if (static_cast<size_t>(mapped.bone) == i) found = node()->FindDeep(mapped.node);
            bones_[i] = found ? found : FindByBoneName(node(), names[i]);
        }
    }
    return bones_[static_cast<size_t>(bone)].Get();
}
