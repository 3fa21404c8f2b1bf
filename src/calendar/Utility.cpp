#include "calendar/Utility.h"

#include <climits>
#include <optional>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace tamril {

namespace {

// In UTF-8 a lead byte never occurs inside another character's encoding, so replacing the
// two-byte encodings replaces exactly those code points.
void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

constexpr std::string_view replacement = "\uFFFD";

// The code point of the well-formed sequence at `at` and its length, or nothing (an overlong
// form, a surrogate, beyond U+10FFFF, cut short, or a stray continuation byte).
std::optional<char32_t> decode(std::string_view text, std::size_t at, std::size_t& length)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    unsigned char lead = byte(0);
    length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
        : lead >= 0xF0 && lead <= 0xF4                      ? 4
                                                            : 0;
    if (length == 0 || at + length > text.size())
        return std::nullopt;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    constexpr char32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return value;
}

// Each code point of the text, or nothing for a byte that starts no well-formed sequence,
// with the bytes it spans.
template<typename Visit> void forEachCodePoint(std::string_view text, Visit visit)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        auto value = decode(text, at, length);
        if (!value)
            length = 1;
        visit(value, text.substr(at, length));
        at += length;
    }
}

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

std::string replaced(std::string_view text, bool controls)
{
    std::string out;
    out.reserve(text.size());
    forEachCodePoint(text, [&](std::optional<char32_t> c, std::string_view bytes) {
        out += c && !(controls && isControl(*c)) ? bytes : replacement;
    });
    return out;
}

}

std::string Utility::validUtf8(std::string_view text)
{
    return replaced(text, false);
}

std::string Utility::oneLine(std::string_view text)
{
    return replaced(text, true);
}

bool Utility::isBlank(std::string_view text)
{
    bool blank = true;
    forEachCodePoint(text, [&blank](std::optional<char32_t> c, std::string_view) {
        // Spaces, the joiners and marks of direction, the byte-order mark: none of them shows.
        blank = blank && c
            && (*c == ' ' || *c == '\t' || *c == 0xA0 || *c == 0x1680 || (*c >= 0x2000 && *c <= 0x200F)
                || (*c >= 0x2028 && *c <= 0x202F) || (*c >= 0x205F && *c <= 0x206F) || *c == 0x3000 || *c == 0xFEFF);
    });
    return blank;
}

std::string Utility::GetProperString(std::string_view text)
{
    std::string result(text);
    replaceAll(result, "\u064A", "\u06CC");
    replaceAll(result, "\u0649", "\u06CC");
    replaceAll(result, "\u0643", "\u06A9");
    return result;
}

std::string Utility::latinDigits(std::string_view text, bool persianDigits)
{
    // In UTF-8 the digits are D9 A0..A9 and DB B0..B9.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto lead = static_cast<unsigned char>(text[i]);
        auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (lead == 0xD9 && next >= 0xA0 && next <= 0xA9) {
            out += static_cast<char>('0' + (next - 0xA0));
            ++i;
        } else if (persianDigits && lead == 0xDB && next >= 0xB0 && next <= 0xB9) {
            out += static_cast<char>('0' + (next - 0xB0));
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

namespace {

// Letters that NFD leaves whole but a reader takes for a plain one.
UChar32 searchLetter(UChar32 c)
{
    switch (c) {
    case 0x0643: return 0x06A9; // Arabic kaf
    case 0x064A: case 0x0649: case 0x0626: case 0x06D0: return 0x06CC; // yeh, alef maksura, yeh with hamza
    case 0x0623: case 0x0625: case 0x0622: case 0x0671: return 0x0627; // alef with hamza or madda, wasla
    case 0x0624: return 0x0648; // waw with hamza
    case 0x0629: case 0x06C0: case 0x06C1: case 0x06D5: return 0x0647; // teh marbuta, heh with yeh, goal, ae
    case 0x00F8: return 'o';
    case 0x0142: return 'l';
    case 0x0111: case 0x00F0: return 'd';
    case 0x0131: return 'i';
    case 0x00FE: return 't';
    default: return c;
    }
}

bool keptInSearch(UChar32 c)
{
    if (c == 0x0640) // tatweel
        return false;
    auto category = u_charType(c);
    return category == U_LOWERCASE_LETTER || category == U_UPPERCASE_LETTER || category == U_TITLECASE_LETTER
        || category == U_OTHER_LETTER || category == U_MODIFIER_LETTER || category == U_DECIMAL_DIGIT_NUMBER;
}

}

std::string Utility::foldForSearch(std::string_view text)
{
    bool ascii = true;
    for (char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    std::string result;
    result.reserve(text.size());
    if (ascii) {
        for (char c : text) {
            if (c >= 'A' && c <= 'Z')
                result += static_cast<char>(c - 'A' + 'a');
            else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                result += c;
        }
        return result;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Full case folding, so that "ß" reads "ss" and "Æ" "æ"; folding first lets NFD split what it made.
    source.foldCase();
    icu::UnicodeString decomposed = U_SUCCESS(status) ? nfd->normalize(source, status) : source;
    if (U_FAILURE(status))
        decomposed = source;
    icu::UnicodeString folded;
    for (int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1)) {
        UChar32 c = searchLetter(decomposed.char32At(i));
        if (!keptInSearch(c))
            continue;
        if (int digit = u_charDigitValue(c); digit >= 0 && u_charType(c) == U_DECIMAL_DIGIT_NUMBER)
            c = '0' + digit;
        if (c == 0x00E6) {
            folded.append(u"ae");
        } else if (c == 0x0153) {
            folded.append(u"oe");
        } else {
            folded.append(c);
        }
    }
    folded.toUTF8String(result);
    return result;
}

std::string Utility::ConvertToPersian(std::string_view text)
{
    std::string result;
    result.reserve(text.size() * 2);
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // U+0660 + digit is the two bytes D9 A0+digit.
            result += '\xD9';
            result += static_cast<char>(0xA0 + (c - '0'));
        } else {
            result += c;
        }
    }
    return result;
}

int Utility::readInt(std::string_view text)
{
    size_t i = 0;
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // Saturates instead of overflowing, the way the platform's own reading clamps.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

}
