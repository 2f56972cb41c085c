/*
 * Builds a JSON tree from visited fields. A stack of frames tracks the open containers: Slot picks
 * the place for each value in the innermost one and counts it, the Begin calls push a frame and
 * End pops it. With ordered JSON, a restarted writer overwrites the last record's values wherever
 * name and position match. End and Result cut what the new record did not reach, so each Begin
 * needs its End before Result is taken.
 */
#include "engine/core/json_field_writer.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/char_conv.h"

template <class Json>
BasicJsonFieldWriter<Json>::BasicJsonFieldWriter(bool shortFloats)
    : root_(Json::object()), shortFloats_(shortFloats) {
    // Points at this writer's own root_. It stays at the bottom of the stack, so Slot has a
    // container to write to even when no Begin is open.
    frames_.push_back({&root_, 0});
}

template <class Json>
double BasicJsonFieldWriter<Json>::Float(float f) const {
    if (!shortFloats_ || !std::isfinite(f)) return f;
    if (f == 0.0f) return 0.0;  // no "-0.0" in files
    char buf[32];
    // One byte is held back for the terminator that strtod needs.
    auto [end, ec] = CharConv::ToChars(buf, buf + sizeof(buf) - 1, f);
    if (ec != std::errc()) return f;
    *end = '\0';
    // Widening 0.1f directly gives 0.10000000149011612; going through the text "0.1" gives the
    // double that prints as 0.1.
    return std::strtod(buf, nullptr);
}

template <class Json>
Json& BasicJsonFieldWriter<Json>::Slot(std::string_view name) {
    Frame& frame = frames_.back();
    Json& top = *frame.json;
    // Counted for arrays and objects alike, so DropPast later knows how far this record got.
    const size_t i = frame.next++;
    if (top.is_array()) {
        auto& elements = top.template get_ref<typename Json::array_t&>();
        if (i < elements.size()) return elements[i];
        return elements.emplace_back();
    }
    // Ordered members lie in writing order, so position i can be checked without a search. If the
    // last record held a, b, c and this one writes a, x, then b fails the match at i = 1, b and c
    // are erased and x is appended below. Plain json sorts its keys, so there only the name
    // counts.
    if constexpr (kInPlace) {
        auto& members = top.template get_ref<typename Json::object_t&>();
        if (i < members.size()) {
            auto it = members.begin() + static_cast<std::ptrdiff_t>(i);
            if (it->first == name) return it->second;
            members.erase(it, members.end());  // another shape: written afresh from here
        }
    }
    return top[std::string(name)];
}

template <class Json>
Json& BasicJsonFieldWriter<Json>::Put(std::string_view name, Json value) {
    Json& slot = Slot(name);
    slot = std::move(value);
    return slot;
}

template <class Json>
void BasicJsonFieldWriter<Json>::PutString(std::string_view name, std::string_view value) {
    Json& slot = Slot(name);
    // Assigning into the existing string reuses its capacity.
    if (slot.is_string())
        slot.template get_ref<typename Json::string_t&>().assign(value);
    else
        slot = typename Json::string_t(value);
}

template <class Json>
template <size_t N>
void BasicJsonFieldWriter<Json>::PutFloats(std::string_view name, const float (&values)[N]) {
    Json& slot = Slot(name);
    if (!slot.is_array()) slot = Json::array();
    auto& elements = slot.template get_ref<typename Json::array_t&>();
    elements.resize(N);
    for (size_t k = 0; k < N; ++k) elements[k] = Float(values[k]);
}

// With five old elements and next at 3, the first three stay. Plain json objects need no branch,
// as they start empty and cannot be restarted.
template <class Json>
void BasicJsonFieldWriter<Json>::DropPast(const Frame& frame) {
    Json& top = *frame.json;
    if (top.size() <= frame.next) return;
    if (top.is_array()) {
        top.template get_ref<typename Json::array_t&>().resize(frame.next);
    } else if constexpr (kInPlace) {
        auto& members = top.template get_ref<typename Json::object_t&>();
        members.erase(members.begin() + static_cast<std::ptrdiff_t>(frame.next), members.end());
    }
}

template <class Json>
void BasicJsonFieldWriter<Json>::End() {
    DropPast(frames_.back());
    frames_.pop_back();
}

template <class Json>
Json& BasicJsonFieldWriter<Json>::Result() {
    DropPast(frames_.front());
    return root_;
}

template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view name, float& v) {
    // JSON has no number for infinity and the library would dump null, losing the sign.
    if (std::isinf(v))
        PutString(name, v > 0 ? "Infinity" : "-Infinity");
    else
        Put(name, Float(v));
}

template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view name, Vec2& v) {
    PutFloats(name, {v.x, v.y});
}

template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view name, Vec3& v) {
    PutFloats(name, {v.x, v.y, v.z});
}

template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view name, Vec4& v) {
    PutFloats(name, {v.x, v.y, v.z, v.w});
}

template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view name, Quat& v) {
    // Stored as three Euler angles, so the array has three elements, not four.
    Vec3 e = Math::EulerAngles(v);
    PutFloats(name, {e.x, e.y, e.z});
}

template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view name, Color& v) {
    PutFloats(name, {v.r, v.g, v.b, v.a});
}

template <class Json>
bool BasicJsonFieldWriter<Json>::BeginObject(std::string_view name) {
    Json& slot = Slot(name);
    // An ordered object from the last record keeps its members for Slot to match.
    if (!kInPlace || !slot.is_object()) slot = Json::object();
    // The pointer leads into the parent's storage, which must not grow until this frame is popped.
    frames_.push_back({&slot, 0});
    return true;
}

template <class Json>
bool BasicJsonFieldWriter<Json>::BeginArray(std::string_view name, size_t&) {
    Json& slot = Slot(name);
    if (!kInPlace || !slot.is_array()) slot = Json::array();
    frames_.push_back({&slot, 0});
    return true;
}

// The member bodies are visible only here, so another JSON type needs its own line.
template class BasicJsonFieldWriter<nlohmann::json>;
template class BasicJsonFieldWriter<nlohmann::ordered_json>;
