#pragma once
// The system language, read once from the environment's locale (LC_ALL, LC_MESSAGES, LANG) unless
// set by the platform settings.
#include <optional>
#include <string_view>

enum class SystemLanguage {
    English,
    Japanese,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Korean,
    French,
    German,
    Spanish,
    Italian,
    Portuguese,
    Russian,
    Unknown,
};

class Locale {
public:
    static SystemLanguage Language();
    static void SetLanguage(SystemLanguage language);
    /// The language of a POSIX locale name ("ja_JP.UTF-8", "zh_TW", "C").
    static SystemLanguage FromLocaleName(std::string_view name);
    static std::string_view Name(SystemLanguage language);
    /// The language with that member name ("ChineseSimplified"), case-insensitive.
    static std::optional<SystemLanguage> Parse(std::string_view name);
};
