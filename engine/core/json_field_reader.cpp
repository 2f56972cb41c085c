/*
 * Walks a JSON tree in step with the fields that ask for values, and collects an error with its
 * path for a value of the wrong form. Begin pushes the root frame, BeginObject and BeginArray push
 * nested ones, and the End methods and Finish pop them through CloseTop. The value readers find
 * their JSON through Next, which also records in last_ and lastFound_ what was asked for, so that
 * Fail and Range can name the place. A missing value is no error: the field keeps what it held.
 * Frames point into the tree, so it must outlive the walk.
 */
#include "engine/core/json_field_reader.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace {
// Decides whether a path shows the key as .key or in brackets. The cast matters because isalnum is
// undefined for negative char values.
bool IsPlainKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

bool ParseHexColor(std::string_view s, Color& out) {
    // A '#' with six digits, or with eight when alpha is given.
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    uint32_t rgba = 0;
    auto [end, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), rgba, 16);
    // from_chars stops quietly at the first character that is not a hex digit, so "#12G456" is
    // caught only by checking that it reached the end.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    // Without alpha the colour is opaque: "#FF8000" becomes 0xFF8000FF.
    if (s.size() == 7) rgba = (rgba << 8) | 0xff;
    out = Color::FromHex(rgba);
    return true;
}
}  // namespace

// Value parsers -----------------------------------------------------------------------------------

bool JsonFieldReader::ReadInt(const nlohmann::json& j, int64_t min, int64_t max, int64_t& out) {
    // This test comes first because is_number_integer is also true for unsigned values. One above
    // the int64 maximum would turn negative if fetched as int64_t, so it is compared while still
    // unsigned.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(max)) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (j.is_number_integer()) {
        int64_t i = j.get<int64_t>();
        if (i < min || i > max) return false;
        out = i;
        return true;
    }
    if (j.is_number_float()) {
        // 2.0 is accepted as 2; 2.5 is not an integer.
        double d = j.get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(min) ||
            d > static_cast<double>(max))
            return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

// Takes an array of exactly count numbers. All elements are checked before the first write, so out
// is untouched on failure.
bool JsonFieldReader::ReadFloats(const nlohmann::json& j, float* out, size_t count) {
    if (!j.is_array() || j.size() != count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!j[i].is_number()) return false;
    for (size_t i = 0; i < count; ++i) out[i] = j[i].get<float>();
    return true;
}

bool JsonFieldReader::ReadColor(const nlohmann::json& j, Color& out) {
    if (j.is_string()) return ParseHexColor(j.get_ref<const std::string&>(), out);
    // Alpha starts at 1 and survives when only three numbers are read. The failed try for four
    // leaves c as it was, which lets the second try start clean.
    float c[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, c, 4) && !ReadFloats(j, c, 3)) return false;
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

// The article is part of the text because Fail puts it straight after "found".
std::string JsonFieldReader::Describe(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

// The library's messages open with a tag: "[json.exception.type_error.302] type must be string" is
// cut to "type must be string". Text without such a tag is returned whole.
std::string JsonFieldReader::DescribeError(const nlohmann::json::exception& e) {
    std::string what = e.what();
    size_t tag = what.starts_with('[') ? what.find("] ") : std::string::npos;
    return tag == std::string::npos ? what : what.substr(tag + 2);
}

// Traversal ---------------------------------------------------------------------------------------

void JsonFieldReader::Begin(const nlohmann::json& root, std::string rootPath) {
    // errors_ is not cleared here, so errors add up when one reader walks several documents.
    rootPath_ = std::move(rootPath);
    frames_.clear();
    asked_.clear();
    last_ = {};
    frames_.push_back({&root, {}, 0});
}

// Closing the root too gives it its OnObjectDone call; afterwards Next finds no frame and returns
// null.
void JsonFieldReader::Finish() {
    while (!frames_.empty()) CloseTop();
}

// asked_ is one list shared by all open frames, each owning the part from its askedStart. If the
// root asks for "a" and "b", and "b" is an object that asks for "x", the list is a, b, x and the
// frame of "b" starts at 2. Closing it cuts the list back to a, b for the root.
void JsonFieldReader::CloseTop() {
    Frame& top = frames_.back();
    if (top.value->is_object()) {
        std::span<const std::string_view> asked(asked_.data() + top.askedStart,
                                                asked_.size() - top.askedStart);
        // This has to come before the resize, as the span points into asked_; it must not be kept
        // after the call.
        OnObjectDone(*top.value, asked);
    }
    asked_.resize(top.askedStart);
    // Errors raised next name the container just closed and not its last child. top refers into
    // frames_, so the segment is copied before the pop.
    last_ = top.segment;
    frames_.pop_back();
}

// Does nothing here. Comparing the names with the object's keys would show the keys that no field
// asked for.
void JsonFieldReader::OnObjectDone(const nlohmann::json&, std::span<const std::string_view>) {}

// Finds the value for the next field, or null when it is absent. In an array the name is ignored
// and elements are handed out in order; in an object the name is looked up. An explicit JSON null
// counts as found, so the value readers report it as a wrong type.
const nlohmann::json* JsonFieldReader::Next(std::string_view name) {
    if (frames_.empty()) return nullptr;
    Frame& top = frames_.back();
    const nlohmann::json& v = *top.value;
    if (v.is_array()) {
        size_t i = top.nextIndex++;
        last_ = {{}, static_cast<long>(i)};
        lastFound_ = i < v.size();
        return lastFound_ ? &v[i] : nullptr;
    }
    // The place is recorded before the lookup, so last_ names the field even when it is missing.
    last_ = {name, -1};
    lastFound_ = false;
    if (!v.is_object()) return nullptr;
    // Only the view is stored, so the characters of the name must live until this object is
    // closed.
    asked_.push_back(name);
    auto it = v.find(name);
    lastFound_ = it != v.end();
    return lastFound_ ? &*it : nullptr;
}

// An absent field is not judged, so a default outside the range passes. Fail is told not to
// describe the value because the message already holds it: -2 for a range above 0 gives "expected
// > 0, found -2".
void JsonFieldReader::Range(const FieldRange& range, double value) {
    if (lastFound_ && !range.Contains(value))
        Fail(fmt::format("expected {}, found {}", range.Describe(), value), false);
}

// "mass" is appended as .mass, "my key" as ["my key"].
void JsonFieldReader::AppendKey(std::string& path, std::string_view key) {
    if (IsPlainKey(key)) {
        path += '.';
        path += key;
    } else {
        path += "[\"";
        path += key;
        path += "\"]";
    }
}

// With root path "enemy", an open array "colors" and last at index 2, the result is
// "enemy.colors[2]". An index below zero marks a segment that is a key.
std::string JsonFieldReader::PathOf(size_t frameCount, const Segment* last) const {
    std::string path = rootPath_;
    auto append = [&](const Segment& s) {
        if (s.index >= 0)
            path.append("[").append(std::to_string(s.index)).append("]");
        else
            AppendKey(path, s.key);
    };
    // frames_[0] is the root, already named by rootPath_.
    for (size_t i = 1; i < frameCount; ++i) append(frames_[i].segment);
    if (last) append(*last);
    return path;
}

std::string JsonFieldReader::CurrentPath() const {
    return PathOf(frames_.size(), &last_);
}

// Records the error and lets the walk go on, so one pass can report several. The offending value
// is looked up again from the top frame and last_, so Fail must be called before a frame is pushed
// for that value.
void JsonFieldReader::Fail(std::string_view expected, bool sayFound) {
    std::string message = CurrentPath() + ": " + std::string(expected);
    if (sayFound && !frames_.empty()) {
        const nlohmann::json& top = *frames_.back().value;
        const nlohmann::json* found = nullptr;
        if (last_.index >= 0 && top.is_array() && static_cast<size_t>(last_.index) < top.size())
            found = &top[static_cast<size_t>(last_.index)];
        else if (last_.index < 0 && top.is_object())
            if (auto it = top.find(last_.key); it != top.end()) found = &*it;
        if (found) message += ", found " + Describe(*found);
    }
    errors_.push_back(std::move(message));
}

// False means that no frame was pushed, for a wrong type as well as a missing value, so EndObject
// must be called only after true.
bool JsonFieldReader::BeginObject(std::string_view name) {
    const nlohmann::json* j = Next(name);
    if (!j) return false;
    if (!j->is_object()) {
        Fail("expected an object");
        return false;
    }
    // Next has already added this object's own name to asked_. Taking the size now leaves that
    // name with the parent.
    frames_.push_back({j, last_, asked_.size()});
    return true;
}

void JsonFieldReader::EndObject() {
    CloseTop();
}

bool JsonFieldReader::BeginArray(std::string_view name, size_t& count) {
    const nlohmann::json* j = Next(name);
    if (!j) return false;
    if (!j->is_array()) {
        Fail("expected an array");
        return false;
    }
    // Written only on success; otherwise the caller's count stays as it was.
    count = j->size();
    // An array asks for no names, but CloseTop cuts asked_ back for it as well, so its start has
    // to be the current size.
    frames_.push_back({j, last_, asked_.size()});
    return true;
}

void JsonFieldReader::EndArray() {
    CloseTop();
}

// Values ------------------------------------------------------------------------------------------

void JsonFieldReader::Value(std::string_view name, bool& v) {
    const nlohmann::json* j = Next(name);
    if (!j) return;
    if (j->is_boolean())
        v = j->get<bool>();
    else
        Fail("expected true or false");
}

void JsonFieldReader::Value(std::string_view name, int32_t& v) {
    const nlohmann::json* j = Next(name);
    if (!j) return;
    int64_t i;
    // The limits passed here make the narrowing cast lossless: 3000000000 is refused and v keeps
    // its value.
    if (ReadInt(*j, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), i))
        v = static_cast<int32_t>(i);
    else
        Fail("expected a 32-bit integer");
}

void JsonFieldReader::Value(std::string_view name, int64_t& v) {
    const nlohmann::json* j = Next(name);
    if (!j) return;
    // v can be passed directly because ReadInt writes its output only when it succeeds.
    if (!ReadInt(*j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), v))
        Fail("expected an integer");
}

void JsonFieldReader::Value(std::string_view name, float& v) {
    const nlohmann::json* j = Next(name);
    if (!j) return;
    // A number beyond the float range would become infinity, which JSON cannot write back; an
    // intended infinity is spelled out.
    if (j->is_number() && std::fabs(j->get<double>()) <= std::numeric_limits<float>::max())
        v = j->get<float>();
    else if (j->is_string() && (*j == "Infinity" || *j == "-Infinity"))
        v = *j == "Infinity" ? std::numeric_limits<float>::infinity()
                             : -std::numeric_limits<float>::infinity();
    else
        Fail(j->is_number() ? "expected a number within the range of a 32-bit float" : "expected a number");
}

// Unlike the float reader, this one takes no "Infinity" string.
void JsonFieldReader::Value(std::string_view name, double& v) {
    const nlohmann::json* j = Next(name);
    if (!j) return;
    if (j->is_number() && std::isfinite(j->get<double>()))
        v = j->get<double>();
    else
        Fail(j->is_number() ? "expected a finite number" : "expected a number");
}

void JsonFieldReader::Value(std::string_view name, std::string& v) {
    const nlohmann::json* j = Next(name);
    if (!j) return;
    if (j->is_string())
        v = j->get_ref<const std::string&>();
    else
        Fail("expected a string");
}

void JsonFieldReader::Value(std::string_view name, Vec2& v) {
    const nlohmann::json* j = Next(name);
    // Passing &v.x treats the vector as consecutive floats, so the components must stay adjacent
    // and in this order.
    if (j && !ReadFloats(*j, &v.x, 2)) Fail("expected [x, y]");
}

void JsonFieldReader::Value(std::string_view name, Vec3& v) {
    const nlohmann::json* j = Next(name);
    if (j && !ReadFloats(*j, &v.x, 3)) Fail("expected [x, y, z]");
}

void JsonFieldReader::Value(std::string_view name, Vec4& v) {
    const nlohmann::json* j = Next(name);
    if (j && !ReadFloats(*j, &v.x, 4)) Fail("expected [x, y, z, w]");
}

void JsonFieldReader::Value(std::string_view name, Quat& v) {
    const nlohmann::json* j = Next(name);
    if (!j) return;
    // The angles go into a temporary, so a malformed array leaves the quaternion unchanged.
    Vec3 euler;
    if (ReadFloats(*j, &euler.x, 3))
        v = Math::Euler(euler);
    else
        Fail("expected Euler angles in degrees [x, y, z]");
}

void JsonFieldReader::Value(std::string_view name, Color& v) {
    const nlohmann::json* j = Next(name);
    if (j && !ReadColor(*j, v)) Fail("expected a colour [r, g, b, a], [r, g, b] or \"#RRGGBB[AA]\"");
}

// A name stands for its position in names: with "Ragdoll" and "Object", the string "Object" reads
// as 1. The order of the names must therefore match the enum's values.
void JsonFieldReader::Enum(std::string_view name, int64_t& value, const std::string_view* names,
                           size_t count) {
    const nlohmann::json* j = Next(name);
    if (!j) return;
    if (j->is_string() && names) {
        const std::string& s = j->get_ref<const std::string&>();
        for (size_t i = 0; i < count; ++i)
            if (names[i] == s) {
                value = static_cast<int64_t>(i);
                return;
            }
    }
    // A string that matched no name also gets here, is refused by ReadInt and falls through to the
    // error. An integer is taken without comparing it with the names.
    if (ReadInt(*j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), value)) return;
    if (!names) {
        Fail("expected an integer");
        return;
    }
    std::string expected = "expected an integer or one of";
    // Builds a list such as: one of "Ragdoll", "Object". The first name gets just a space before
    // it, later ones a comma too.
    for (size_t i = 0; i < count; ++i) expected += (i ? ", \"" : " \"") + std::string(names[i]) + "\"";
    Fail(expected);
}
