/*
 * Builds a state machine asset from JSON text, turning names into indices as it goes. Parse reads
 * the parameters first, then for each layer its states and after them its transitions, because a
 * condition looks up parameters and a transition looks up states that must already be there. Slots
 * have no list of their own in the JSON: they belong to the whole controller and grow as states
 * mention them. The first failure ends the parse, and the half-built controller is dropped in
 * favour of null.
 */
#include "engine/anim/animator_controller.h"

#include "engine/anim/anim_json.h"
#include "engine/core/resources.h"

int32_t AnimatorStringToHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms.
    uint32_t h = 2166136261u;
    for (char c : name) {
        // Without the cast, a byte above 0x7F would be sign-extended where char is signed and flip
        // the upper bits, so the same name would hash differently where char is unsigned.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    // Hashes from 2^31 up come out negative, so a negative value is an ordinary hash and cannot
    // serve as a "not found" marker.
    return static_cast<int32_t>(h);
}

// Exact, case-sensitive match. Parse keeps slot names unique by adding a slot only after this has
// returned -1.
int AnimatorController::FindSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// Compares hashes only and never the names, so it relies on ReadParameters refusing a second
// parameter with the same hash.
int AnimatorController::FindParameter(int32_t hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

namespace {
using AnimJson::Reader;
using AnimJson::Value;

// The result is a position in this layer's list and means nothing in another layer. Transitions
// store it, so the states must not be reordered once transitions have been read.
int FindState(const AnimatorLayer& layer, const std::string& name) {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Appends to the controller one by one, so that each new parameter is checked against those before
// it.
bool ReadParameters(Reader& r, const Value& root, AnimatorController& c) {
    const Value* list = r.Array(root, "$", "parameters");
    if (!list) return false;
    for (size_t i = 0; i < list->size(); ++i) {
        const Value& p = (*list)[i];
        std::string at = "$.parameters[" + std::to_string(i) + "]";
        if (!r.IsObject(p, at) || !r.OnlyKeys(p, at, {"name", "type", "default"})) return false;
        AnimatorParameter param;
        std::string type;
        if (!r.String(p, at, "name", param.name, true) || !r.String(p, at, "type", type, true)) return false;
        param.hash = AnimatorStringToHash(param.name);
        // Comparing hashes also refuses two different names that happen to collide, which keeps
        // every later lookup by hash unambiguous.
        if (c.FindParameter(param.hash) >= 0)
            return r.Fail(at + ".name", "a parameter of this name exists already");
        // Only the default that belongs to the declared type is read; the other default fields
        // keep their zero or false initial values.
        if (type == "Float") {
            param.type = AnimatorParameterType::Float;
            if (!r.Float(p, at, "default", param.defaultFloat)) return false;
        } else if (type == "Int") {
            param.type = AnimatorParameterType::Int;
            if (!r.Int(p, at, "default", param.defaultInt)) return false;
        } else if (type == "Bool") {
            param.type = AnimatorParameterType::Bool;
            if (!r.Bool(p, at, "default", param.defaultBool)) return false;
        } else if (type == "Trigger") {
            param.type = AnimatorParameterType::Trigger;
        } else {
            return r.Fail(at + ".type", "expected \"Float\", \"Int\", \"Bool\" or \"Trigger\"");
        }
        c.parameters.push_back(std::move(param));
    }
    return true;
}

// Reads one state and binds it to a slot, adding the slot if no earlier state in any layer has
// named it. The slot list may already have changed when the caller then refuses the state as a
// duplicate; that leaves no trace, since a failed parse discards the whole controller.
bool ReadState(Reader& r, const Value& s, const std::string& at, AnimatorController& c,
               AnimatorState& state) {
    if (!r.IsObject(s, at) || !r.OnlyKeys(s, at, {"name", "clip", "slot", "speed"})) return false;
    std::string clipPath, slotName;
    if (!r.String(s, at, "name", state.name, true) || !r.String(s, at, "clip", clipPath) ||
        !r.String(s, at, "slot", slotName) || !r.Float(s, at, "speed", state.speed))
        return false;
    state.nameHash = AnimatorStringToHash(state.name);
    std::shared_ptr<const AnimationClip> clip;
    // The clip is optional: a state that only names a slot may leave it empty until another state
    // or an override supplies a clip.
    if (!clipPath.empty()) {
        clip = Resources::Load<AnimationClip>(clipPath);
        if (!clip) return r.Fail(at + ".clip", "no animation clip \"" + clipPath + "\"");
        // An explicit slot name wins over the clip's name. Two states with the same clip and no
        // slot name therefore end up sharing one slot.
        if (slotName.empty()) slotName = clip->Name();
    }
    if (slotName.empty()) return r.Fail(at, "a state needs a \"clip\" or a \"slot\"");
    // For example, a state with slot "Default" and no clip creates the slot empty. A second one
    // with clip A fills it, a third with no clip shares A, and a fourth with clip B fails. Clips
    // are compared by pointer, not by content.
    int slot = c.FindSlot(slotName);
    if (slot < 0) {
        // The parse only appends slots, so the indices held by earlier states stay valid.
        slot = static_cast<int>(c.slots.size());
        c.slots.push_back({slotName, clip});
    } else if (clip && !c.slots[static_cast<size_t>(slot)].clip) {
        c.slots[static_cast<size_t>(slot)].clip = clip;
    } else if (clip && c.slots[static_cast<size_t>(slot)].clip != clip) {
        return r.Fail(at + ".slot", "slot \"" + slotName + "\" already plays another clip");
    }
    state.slot = slot;
    return true;
}

// Resolves the parameter name to an index and checks that the mode suits the parameter's type, so
// it needs the complete parameter list.
bool ReadCondition(Reader& r, const Value& v, const std::string& at, const AnimatorController& c,
                   AnimatorCondition& cond) {
    if (!r.IsObject(v, at) || !r.OnlyKeys(v, at, {"parameter", "mode", "threshold"})) return false;
    std::string name, mode;
    if (!r.String(v, at, "parameter", name, true) || !r.String(v, at, "mode", mode, true) ||
        !r.Float(v, at, "threshold", cond.threshold))
        return false;
    cond.parameter = c.FindParameter(AnimatorStringToHash(name));
    if (cond.parameter < 0) return r.Fail(at + ".parameter", "no parameter \"" + name + "\"");
    AnimatorParameterType type = c.parameters[static_cast<size_t>(cond.parameter)].type;
    bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    static constexpr std::pair<const char*, ConditionMode> kModes[] = {
        {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},
        {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
        {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual}};
    // Needed because cond.mode already starts as If: an unknown mode would otherwise pass for that
    // one.
    bool found = false;
    for (auto [modeName, value] : kModes)
        if (mode == modeName) {
            cond.mode = value;
            found = true;
        }
    if (!found) return r.Fail(at + ".mode", "expected If, IfNot, Greater, Less, Equals or NotEqual");
    bool flagMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
    bool intMode = cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEqual;
    // Bools and triggers take only If and IfNot, numbers only the other modes. Greater on a Bool
    // fails the first test (true against false). Equals on a Float passes it (false against false)
    // but fails the second, which keeps exact comparison to ints.
    if (flag != flagMode || (intMode && type != AnimatorParameterType::Int))
        return r.Fail(at + ".mode", "\"" + mode + "\" does not apply to parameter \"" + name + "\"");
    return true;
}

// Turns state names into indices, so the layer must already hold all its states, including those a
// transition points forward to.
bool ReadTransition(Reader& r, const Value& v, const std::string& at, const AnimatorController& c,
                    const AnimatorLayer& layer, AnimatorTransition& t) {
    if (!r.IsObject(v, at) || !r.OnlyKeys(v, at,
                                          {"from", "to", "conditions", "hasExitTime", "exitTime", "duration",
                                           "offset", "canTransitionToSelf"}))
        return false;
    std::string from, to;
    if (!r.String(v, at, "from", from, true) || !r.String(v, at, "to", to, true) ||
        !r.Bool(v, at, "hasExitTime", t.hasExitTime) || !r.Float(v, at, "exitTime", t.exitTime) ||
        !r.Float(v, at, "duration", t.duration) || !r.Float(v, at, "offset", t.offset) ||
        !r.Bool(v, at, "canTransitionToSelf", t.canTransitionToSelf))
        return false;
    // Handled apart from the lookup because kAnyState is -1, the same value FindState returns for
    // a missing state. As a source, "Any" is matched before the state names, so it never means a
    // state that is called that.
    if (from == "Any") {
        t.from = AnimatorTransition::kAnyState;
    } else if ((t.from = FindState(layer, from)) < 0) {
        return r.Fail(at + ".from", "no state \"" + from + "\" in this layer");
    }
    if ((t.to = FindState(layer, to)) < 0) return r.Fail(at + ".to", "no state \"" + to + "\" in this layer");
    const Value* conditions = r.Array(v, at, "conditions");
    if (!conditions) return false;
    for (size_t i = 0; i < conditions->size(); ++i) {
        AnimatorCondition cond;
        if (!ReadCondition(r, (*conditions)[i], at + ".conditions[" + std::to_string(i) + "]", c, cond))
            return false;
        t.conditions.push_back(cond);
    }
    // With neither, nothing would decide when the transition fires.
    if (t.conditions.empty() && !t.hasExitTime)
        return r.Fail(at, "a transition needs conditions or an exit time");
    return true;
}
}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text,
                                                              const std::string& file, std::string* error) {
    Reader r(file, error);
    Value root;
    if (!r.ParseObject(text, root) || !r.OnlyKeys(root, "$", {"parameters", "layers"})) return nullptr;
    auto c = std::make_shared<AnimatorController>();
    if (!ReadParameters(r, root, *c)) return nullptr;
    const Value* layers = r.Array(root, "$", "layers", true);
    if (!layers) return nullptr;
    // The comma drops Fail's result, which suits the bool helpers but not this return type, and
    // returns null once the error is recorded.
    if (layers->empty()) return r.Fail("$.layers", "a controller needs a layer"), nullptr;
    for (size_t li = 0; li < layers->size(); ++li) {
        const Value& l = (*layers)[li];
        std::string at = "$.layers[" + std::to_string(li) + "]";
        if (!r.IsObject(l, at) ||
            !r.OnlyKeys(l, at, {"name", "weight", "defaultState", "states", "transitions"}))
            return nullptr;
        AnimatorLayer layer;
        std::string defaultState;
        if (!r.String(l, at, "name", layer.name) || !r.Float(l, at, "weight", layer.weight) ||
            !r.String(l, at, "defaultState", defaultState))
            return nullptr;
        const Value* states = r.Array(l, at, "states", true);
        if (!states) return nullptr;
        if (states->empty()) return r.Fail(at + ".states", "a layer needs a state"), nullptr;
        for (size_t si = 0; si < states->size(); ++si) {
            AnimatorState state;
            std::string sat = at + ".states[" + std::to_string(si) + "]";
            if (!ReadState(r, (*states)[si], sat, *c, state)) return nullptr;
            // Checked before the state is appended, so that it cannot find itself. Names need to
            // be unique only within a layer.
            if (FindState(layer, state.name) >= 0)
                return r.Fail(sat + ".name", "a state of this name exists already"), nullptr;
            layer.states.push_back(std::move(state));
        }
        // The index is assigned inside the condition. With no name given, the lookup is skipped
        // and defaultState stays 0, the first state, which exists because an empty list was
        // refused above.
        if (!defaultState.empty() && (layer.defaultState = FindState(layer, defaultState)) < 0)
            return r.Fail(at + ".defaultState", "no state \"" + defaultState + "\""), nullptr;
        const Value* transitions = r.Array(l, at, "transitions");
        if (!transitions) return nullptr;
        for (size_t ti = 0; ti < transitions->size(); ++ti) {
            AnimatorTransition t;
            if (!ReadTransition(r, (*transitions)[ti], at + ".transitions[" + std::to_string(ti) + "]", *c,
                                layer, t))
                return nullptr;
            layer.transitions.push_back(std::move(t));
        }
        c->layers.push_back(std::move(layer));
    }
    return c;
}
