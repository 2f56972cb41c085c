/*
 * Reads typed values out of parsed JSON and turns a mismatch into one message and a false or null
 * result. A caller makes one Reader per file, runs ParseObject first, then checks keys and reads
 * fields, extending the `where` path itself as it descends. Failures go through Fail, which
 * overwrites the shared error string, so callers stop at the first one to keep its message.
 */
#pragma once
// Internal to engine/anim: checked reading of clip and controller JSON, with errors that name the
// file and the JSON path ("Animations/Walk.anim.json: $.tracks[2].rotation[0]: expected ...").
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

namespace AnimJson {
using Value = nlohmann::json;

class Reader {
public:
    // `error` may be null, which drops the messages; otherwise it must outlive the Reader, which
    // keeps the bare pointer.
    Reader(std::string file, std::string* error) : file_(std::move(file)), error_(error) {}

    /// Always false, so a check can `return r.Fail(...)`.
    bool Fail(const std::string& where, std::string_view what) {
        if (error_) *error_ = file_ + ": " + where + ": " + std::string(what);
        return false;
    }
    bool ParseObject(const std::string& text, Value& out) {
        out = Value::parse(text, nullptr, false);
        if (out.is_discarded()) return Fail("$", "not valid JSON");
        return IsObject(out, "$");
    }
    bool IsObject(const Value& v, const std::string& where) {
        return v.is_object() || Fail(where, "expected an object");
    }
    // `object` must already be known to be a JSON object, since key() throws for array elements;
    // IsObject or ParseObject goes first.
    bool OnlyKeys(const Value& object, const std::string& where,
                  std::initializer_list<std::string_view> keys) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (std::string_view k : keys) known = known || it.key() == k;
            if (!known) return Fail(where + "." + it.key(), "unknown field");
        }
        return true;
    }
    bool Bool(const Value& o, const std::string& where, const char* key, bool& out) {
        // An absent key succeeds and leaves `out` at its default. The test must come first,
        // because operator[] on a const object needs the key to exist.
        if (!o.contains(key)) return true;
        if (!o[key].is_boolean()) return Fail(where + "." + key, "expected true or false");
        out = o[key].get<bool>();
        return true;
    }
    bool Float(const Value& o, const std::string& where, const char* key, float& out) {
        if (!o.contains(key)) return true;
        if (!o[key].is_number()) return Fail(where + "." + key, "expected a number");
        out = o[key].get<float>();
        return true;
    }
    bool Int(const Value& o, const std::string& where, const char* key, int& out) {
        if (!o.contains(key)) return true;
        // 2 passes but 2.0 fails, as the library stores the latter as a float.
        if (!o[key].is_number_integer()) return Fail(where + "." + key, "expected an integer");
        out = o[key].get<int>();
        return true;
    }
    bool String(const Value& o, const std::string& where, const char* key, std::string& out,
                bool required = false) {
        if (!o.contains(key)) return !required || Fail(where + "." + key, "missing");
        if (!o[key].is_string()) return Fail(where + "." + key, "expected a string");
        out = o[key].get<std::string>();
        return true;
    }
    /// The array at `key`; an empty one when absent and optional; null (failed) otherwise.
    const Value* Array(const Value& o, const std::string& where, const char* key, bool required = false) {
        // Static, so the pointer returned for an absent key stays valid after the call.
        static const Value empty = Value::array();
        if (!o.contains(key)) return required ? (Fail(where + "." + key, "missing"), nullptr) : &empty;
        if (!o[key].is_array()) return Fail(where + "." + key, "expected an array"), nullptr;
        // Points into `o`, so the result is usable only while `o` lives unchanged.
        return &o[key];
    }

private:
    std::string file_;
    std::string* error_;
};
}  // namespace AnimJson
