/*
 * Builds JSON text piece by piece in one string. Open clears it, the value methods write a key and
 * then a value, and Close adds the brace. Key places the commas by means of first_, which is true
 * just after an opening brace. Callers must pair each Open and OpenObject with a Close, because
 * nothing here checks the nesting. Strings pass through Quoted, which escapes them and replaces
 * bad UTF-8, and doubles are laid out from the digits of a scientific form.
 */
#include "engine/platform/desktop/json_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
/// The first byte of a multi-byte sequence: its length and the range of its second byte (the
/// limits shut out overlong forms, surrogates and code points past U+10FFFF). 0 for a bad lead.
int SequenceLength(unsigned char lead, unsigned char& low, unsigned char& high) {
    low = 0x80;
    high = 0xBF;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so two-byte leads start at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
        return 4;
    }
    return 0;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
/// `value` in d.ddde+XX form with the fewest digits that read back as it.
size_t ShortestScientific(double value, char* out, size_t size) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return static_cast<size_t>(std::to_chars(out, out + size, value, std::chars_format::scientific).ptr -
                               out);
#else
    // The web's C++ library has no floating-point to_chars: the first precision that reads back.
    int written = 0;
    // For 0.1, precision 0 already gives "1e-01", which reads back as the same double; 17 is more
    // than a double can need.
    for (int precision = 0; precision <= 17; ++precision) {
        written = std::snprintf(out, size, "%.*e", precision, value);
        if (std::strtod(out, nullptr) == value) break;
    }
    return static_cast<size_t>(written);
#endif
}
}  // namespace

JsonLine& JsonLine::Open() {
    text_.clear();
    text_ += '{';
    first_ = true;
    return *this;
}

JsonLine& JsonLine::OpenObject(std::string_view key) {
    Key(key);
    text_ += '{';
    first_ = true;
    return *this;
}

JsonLine& JsonLine::Close() {
    text_ += '}';
    // The closed object is itself a member of the outer one, so the next key there needs a comma.
    first_ = false;
    return *this;
}

void JsonLine::Key(std::string_view key) {
    if (!first_) text_ += ',';
    first_ = false;
    Quoted(key);
    text_ += ':';
}

void JsonLine::Quoted(std::string_view s) {
    text_ += '"';
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    text_ += "\\\"";
                    break;
                case '\\':
                    text_ += "\\\\";
                    break;
                case '\b':
                    text_ += "\\b";
                    break;
                case '\f':
                    text_ += "\\f";
                    break;
                case '\n':
                    text_ += "\\n";
                    break;
                case '\r':
                    text_ += "\\r";
                    break;
                case '\t':
                    text_ += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        constexpr char kHex[] = "0123456789abcdef";
                        const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                        text_.append(escaped, sizeof escaped);
                    } else {
                        text_ += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        unsigned char low, high;
        const int length = SequenceLength(c, low, high);
        if (length == 0) {
            text_ += kReplacement;
            ++i;
            continue;
        }
        // A sequence broken off is replaced as a whole; the byte that broke it starts afresh.
        size_t j = i + 1;
        // Only the second byte can have a narrowed range; later ones run from 0x80 to 0xBF. For E2
        // 82 41, j stops at the 41, one U+FFFD replaces the first two bytes, and the 41 is then
        // written as "A".
        for (int k = 1; k < length; ++k, ++j) {
            if (j >= s.size()) break;
            const auto b = static_cast<unsigned char>(s[j]);
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) break;
        }
        if (j - i == static_cast<size_t>(length))
            text_.append(s.substr(i, j - i));
        else
            text_ += kReplacement;
        i = j;
    }
    text_ += '"';
}

JsonLine& JsonLine::String(std::string_view key, std::string_view value) {
    Key(key);
    Quoted(value);
    return *this;
}

JsonLine& JsonLine::Double(std::string_view key, double value) {
    Key(key);
    if (!std::isfinite(value)) {
        text_ += "null";
        return *this;
    }
    // The sign is written first, so the digits below come from a positive value and -0.0 gives
    // "-0.0".
    if (std::signbit(value)) text_ += '-';
    value = std::fabs(value);
    if (value == 0) {
        text_ += "0.0";
        return *this;
    }
    // The shortest digits that read back as the value, then laid out as the dump lays them out:
    // plain between 1e-4 and 1e15, with ".0" after whole numbers, else d.ddde+XX.
    char scientific[32];
    const std::string_view sci(scientific, ShortestScientific(value, scientific, sizeof scientific));
    const size_t e = sci.find('e');
    // The precision 17 fallback yields at most 18 digits, so 24 leaves room.
    char digits[24];
    int k = 0;
    for (size_t i = 0; i < e; ++i)
        if (sci[i] != '.') digits[k++] = sci[i];
    int exponent = 0;
    // from_chars takes a minus sign but not a plus, so "e+03" is read from after the plus.
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
    const int n = exponent + 1;  // where the point goes, counted from the first digit
    const std::string_view d(digits, static_cast<size_t>(k));
    // Whole numbers: 100 arrives as "1e+02", so k is 1, n is 3, and two zeros are added to give
    // "100.0".
    if (k <= n && n <= 15) {
        text_ += d;
        text_.append(static_cast<size_t>(n - k), '0');
        text_ += ".0";
    } else if (0 < n && n <= 15) {
        // 1234.5 has the digits 12345 and an n of 4, so the point goes after the fourth digit.
        text_ += d.substr(0, static_cast<size_t>(n));
        text_ += '.';
        text_ += d.substr(static_cast<size_t>(n));
    } else if (-4 < n && n <= 0) {
        // 0.001 has the digit 1 and an n of -2, giving two zeros after the point.
        text_ += "0.";
        text_.append(static_cast<size_t>(-n), '0');
        text_ += d;
    } else {
        // 1e15 has an n of 16 and is written "1e+15"; 0.00001 has an n of -4 and gives "1e-05".
        text_ += d[0];
        if (k > 1) {
            text_ += '.';
            text_ += d.substr(1);
        }
        const int x = n - 1;
        text_ += x < 0 ? "e-" : "e+";
        const int magnitude = x < 0 ? -x : x;
        if (magnitude < 10) text_ += '0';
        char buffer[8];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
        text_.append(buffer, static_cast<size_t>(end - buffer));
    }
    return *this;
}

JsonLine& JsonLine::Integer(std::string_view key, int64_t value) {
    Key(key);
    // An int64_t takes at most 20 characters with its sign, so to_chars cannot run out of room.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    text_.append(buffer, static_cast<size_t>(end - buffer));
    return *this;
}

JsonLine& JsonLine::Bool(std::string_view key, bool value) {
    Key(key);
    text_ += value ? "true" : "false";
    return *this;
}
