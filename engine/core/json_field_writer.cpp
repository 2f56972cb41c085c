#include "engine/core/json_field_writer.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/char_conv.h"

template <class Json>
BasicJsonFieldWriter<Json>::BasicJsonFieldWriter(bool shortFloats)
    : root_(Json::object()), shortFloats_(shortFloats) {
    frames_.push_back(&root_);
}

template <class Json>
double BasicJsonFieldWriter<Json>::Float(float f) const {
    if (!shortFloats_ || !std::isfinite(f)) return f;
    if (f == 0.0f) return 0.0;  // no "-0.0" in files
    char buf[32];
    auto [end, ec] = CharConv::ToChars(buf, buf + sizeof(buf) - 1, f);
    if (ec != std::errc()) return f;
    *end = '\0';
    return std::strtod(buf, nullptr);
}

template <class Json>
Json& BasicJsonFieldWriter<Json>::Put(std::string_view name, Json value) {
    Json& top = *frames_.back();
    if (top.is_array()) {
        top.push_back(std::move(value));
        return top.back();
    }
    Json& slot = top[std::string(name)];
    slot = std::move(value);
    return slot;
}

template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view name, float& v) {
    if (std::isinf(v))
        Put(name, v > 0 ? "Infinity" : "-Infinity");
    else
        Put(name, Float(v));
}

template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view name, Vec2& v) {
    Put(name, {Float(v.x), Float(v.y)});
}

template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view name, Vec3& v) {
    Put(name, {Float(v.x), Float(v.y), Float(v.z)});
}

template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view name, Vec4& v) {
    Put(name, {Float(v.x), Float(v.y), Float(v.z), Float(v.w)});
}

template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view name, Quat& v) {
    Vec3 e = Math::EulerAngles(v);
    Put(name, {Float(e.x), Float(e.y), Float(e.z)});
}

template <class Json>
void BasicJsonFieldWriter<Json>::Value(std::string_view name, Color& v) {
    Put(name, {Float(v.r), Float(v.g), Float(v.b), Float(v.a)});
}

template <class Json>
bool BasicJsonFieldWriter<Json>::BeginObject(std::string_view name) {
    frames_.push_back(&Put(name, Json::object()));
    return true;
}

template <class Json>
bool BasicJsonFieldWriter<Json>::BeginArray(std::string_view name, size_t&) {
    frames_.push_back(&Put(name, Json::array()));
    return true;
}

template class BasicJsonFieldWriter<nlohmann::json>;
template class BasicJsonFieldWriter<nlohmann::ordered_json>;
