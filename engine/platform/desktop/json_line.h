#pragma once
// One JSON object written into storage that is kept from line to line, so that a stand-in records
// a call without the heap. Written as nlohmann's compact dump writes it (no spaces, UTF-8 kept,
// invalid UTF-8 replaced by U+FFFD, shortest round-trip numbers, doubles with a point or exponent),
// so the files read as they always have.
#include <cstdint>
#include <string>
#include <string_view>

class JsonLine {
public:
    /// Starts a new line: "{".
    JsonLine& Open();
    /// Starts a nested object under `key`.
    JsonLine& OpenObject(std::string_view key);
    /// Ends the innermost object.
    JsonLine& Close();

    JsonLine& String(std::string_view key, std::string_view value);
    /// Non-finite values are written as null.
    JsonLine& Double(std::string_view key, double value);
    JsonLine& Integer(std::string_view key, int64_t value);
    JsonLine& Bool(std::string_view key, bool value);

    std::string_view Text() const { return text_; }

private:
    void Key(std::string_view key);
    void Quoted(std::string_view text);

    std::string text_;
    bool first_ = true;
};
