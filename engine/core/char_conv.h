#pragma once
// std::from_chars and std::to_chars for floats as well: Emscripten's libc++ has them for integers
// only, so there floats go through the C library with the results the standard functions give
// (no leading blank, '+' or hexadecimal prefix read; the shortest text that reads back the same).
#include <charconv>
#include <system_error>
#include <type_traits>

#ifdef __EMSCRIPTEN__
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#endif

namespace CharConv {

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#ifdef __EMSCRIPTEN__
    if constexpr (std::is_floating_point_v<T>) {
        const char* digits = first + (first != last && *first == '-');
        if (digits == last || std::isspace(static_cast<unsigned char>(*digits)) || *digits == '+')
            return {first, std::errc::invalid_argument};
        std::string text(first, last);
        if (last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
            text.resize(static_cast<size_t>(digits - first) + 1);  // only the "0" is a number
        errno = 0;
        char* end = nullptr;
        const long double parsed = std::strtold(text.c_str(), &end);
        if (end == text.c_str()) return {first, std::errc::invalid_argument};
        const char* stop = first + (end - text.c_str());
        if (errno == ERANGE || (parsed == parsed && (parsed > std::numeric_limits<T>::max() ||
                                                     parsed < std::numeric_limits<T>::lowest())))
            return {stop, std::errc::result_out_of_range};
        value = static_cast<T>(parsed);
        return {stop, std::errc()};
    } else
#endif
        return std::from_chars(first, last, value);
}

inline std::to_chars_result ToChars(char* first, char* last, float value) {
#ifdef __EMSCRIPTEN__
    for (int digits = 1; digits <= std::numeric_limits<float>::max_digits10; ++digits) {
        const int n = std::snprintf(first, static_cast<size_t>(last - first), "%.*g", digits, value);
        if (n < 0 || n >= last - first) return {last, std::errc::value_too_large};
        if (std::strtof(first, nullptr) == value || digits == std::numeric_limits<float>::max_digits10)
            return {first + n, std::errc()};
    }
    return {last, std::errc::value_too_large};
#else
    return std::to_chars(first, last, value);
#endif
}

}  // namespace CharConv
