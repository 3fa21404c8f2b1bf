#include "calendar/Utility.h"

#include <climits>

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

}

std::string Utility::GetProperString(std::string_view text)
{
    std::string result(text);
    replaceAll(result, "\u064A", "\u06CC");
    replaceAll(result, "\u0649", "\u06CC");
    replaceAll(result, "\u0643", "\u06A9");
    return result;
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
