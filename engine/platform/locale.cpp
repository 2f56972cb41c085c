/*
 * Turns locale names and member names into a SystemLanguage and keeps the current one in a single
 * value. That value is filled from the environment on first use, and SetLanguage overwrites it.
 * Both kinds of name are lowercased before comparing, so case does not matter.
 */
#include "engine/platform/locale.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace {
// Indexed by the enum's value, so order and count must match SystemLanguage; Name and Parse both
// rely on it.
constexpr std::array<std::string_view, 13> kNames{
    "English",    "Japanese", "Chinese", "ChineseSimplified", "ChineseTraditional",
    "Korean",     "French",   "German",  "Spanish",           "Italian",
    "Portuguese", "Russian",  "Unknown"};

SystemLanguage FromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and not empty decides, even when its language is not
        // recognised: with LC_ALL=nl_NL the result is Unknown and LANG is not consulted.
        if (value && *value) return Locale::FromLocaleName(value);
    }
    return SystemLanguage::English;
}

SystemLanguage& State() {
    static SystemLanguage language = FromEnvironment();
    return language;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

SystemLanguage Locale::Language() {
    return State();
}
void Locale::SetLanguage(SystemLanguage language) {
    State() = language;
}

SystemLanguage Locale::FromLocaleName(std::string_view name) {
    const std::string n = Lower(name);
    if (n == "c" || n == "posix" || n.rfind("c.", 0) == 0) return SystemLanguage::English;
    // Cuts at the first separator: ja_JP.UTF-8, lowercased to ja_jp.utf-8, leaves ja. Without a
    // separator the search gives npos and the whole name stays.
    const std::string language = n.substr(0, n.find_first_of("_.@-"));
    if (language == "zh") {
        // Traditional script: Taiwan, Hong Kong, Macau, or an explicit script tag.
        if (n.find("tw") != std::string::npos || n.find("hk") != std::string::npos ||
            n.find("mo") != std::string::npos || n.find("hant") != std::string::npos)
            return SystemLanguage::ChineseTraditional;
        if (n.find("cn") != std::string::npos || n.find("sg") != std::string::npos ||
            n.find("hans") != std::string::npos)
            return SystemLanguage::ChineseSimplified;
        // A bare zh names neither region nor script, so the general member is returned.
        return SystemLanguage::Chinese;
    }
    static constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
        {"en", SystemLanguage::English}, {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
        {"fr", SystemLanguage::French},  {"de", SystemLanguage::German},     {"es", SystemLanguage::Spanish},
        {"it", SystemLanguage::Italian}, {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian}};
    for (auto [code, value] : kCodes)
        if (language == code) return value;
    return SystemLanguage::Unknown;
}

std::string_view Locale::Name(SystemLanguage language) {
    return kNames[static_cast<size_t>(language)];
}

std::optional<SystemLanguage> Locale::Parse(std::string_view name) {
    const std::string n = Lower(name);
    for (size_t i = 0; i < kNames.size(); ++i)
        if (Lower(kNames[i]) == n) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}
