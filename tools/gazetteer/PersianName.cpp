#include "gazetteer/PersianName.h"

#include "calendar/Utility.h"
#include "places/CountryNames.h"

#include <unicode/locid.h>
#include <unicode/tznames.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>

namespace tamril {

namespace {

bool persianLetter(char32_t c)
{
    return (c >= 0x0621 && c <= 0x063A) // hamza to ghain
        || (c >= 0x0641 && c <= 0x0648) // feh to waw
        || (c >= 0x064B && c <= 0x0652) || c == 0x0654 || c == 0x0670 // diacritics
        || c == 0x067E || c == 0x0686 || c == 0x0698 || c == 0x06A9 || c == 0x06AF // پ چ ژ ک گ
        || c == 0x06CC || c == 0x06C0 // ی ۀ
        || c == 0x200C || c == ' ' || c == '-';
}

char32_t next(std::string_view text, std::size_t& i)
{
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    unsigned char lead = byte(i);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + length > text.size()) {
        i = text.size();
        return 0xFFFD;
    }
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t k = 1; k < length; ++k)
        c = c << 6 | (byte(i + k) & 0x3F);
    i += length;
    return c;
}

bool contains(std::string_view text, std::initializer_list<std::string_view> letters)
{
    for (std::string_view letter : letters)
        if (text.find(letter) != std::string_view::npos)
            return true;
    return false;
}

// Persian's own letters say the most; then the kaf and yeh it was typed with, against Arabic's
// letters and its hamza on alef.
int persianScore(std::string_view original)
{
    int score = 0;
    if (contains(original, { "\u067E", "\u0686", "\u0698", "\u06AF" }))
        score += 4;
    if (contains(original, { "\u06A9", "\u06CC" }))
        score += 1;
    if (contains(original, { "\u0643", "\u064A", "\u0649", "\u0629" }))
        score -= 1;
    if (contains(original, { "\u0623", "\u0625" }))
        score -= 1;
    return score;
}

// Vowel marks help a learner, not a reader of a list: the name is shown without them.
std::string withoutDiacritics(std::string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t at = i;
        char32_t c = next(text, i);
        if (!((c >= 0x064B && c <= 0x0652) || c == 0x0670))
            result.append(text.substr(at, i - at));
    }
    return result;
}

bool arabicScript(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = next(text, i);
        if (c >= 0x0600 && c <= 0x06FF)
            return true;
    }
    return false;
}

}

bool PersianName::isPersian(std::string_view text)
{
    bool letters = false;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = next(text, i);
        if (!persianLetter(c))
            return false;
        letters = letters || (c != ' ' && c != '-' && c != 0x200C);
    }
    return letters;
}

// Forms that a search reads alike (Persian's and Arabic's spelling of one name) vote together:
// a spelling that several sources share beats a lone one, and within the group the most Persian
// of them is shown.
std::string PersianName::fromAlternates(std::string_view alternates)
{
    struct Group {
        std::string best;
        int bestScore { 0 };
        int forms { 0 };
        std::size_t first { 0 };
    };
    std::map<std::string, Group> groups;
    std::size_t order = 0;
    for (std::size_t start = 0; start <= alternates.size(); ++order) {
        std::size_t comma = alternates.find(',', start);
        if (comma == std::string_view::npos)
            comma = alternates.size();
        std::string_view form = alternates.substr(start, comma - start);
        start = comma + 1;
        std::string folded = withoutDiacritics(Utility::GetProperString(form));
        if (!isPersian(folded))
            continue;
        int score = persianScore(form);
        auto [group, made] = groups.try_emplace(Utility::foldForSearch(folded));
        if (made || score > group->second.bestScore) {
            group->second.best = folded;
            group->second.bestScore = score;
        }
        if (made)
            group->second.first = order;
        ++group->second.forms;
    }
    const Group* chosen = nullptr;
    auto score = [](const Group& group) { return group.bestScore + 2 * (group.forms - 1); };
    for (const auto& [key, group] : groups)
        if (!chosen || score(group) > score(*chosen) || (score(group) == score(*chosen) && group.first < chosen->first))
            chosen = &group;
    return chosen ? chosen->best : "";
}

std::string PersianName::exemplarCity(const std::string& zone)
{
    static const std::unique_ptr<icu::TimeZoneNames> names = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::TimeZoneNames> made(icu::TimeZoneNames::createInstance(icu::Locale("fa"), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!names)
        return "";
    icu::UnicodeString city;
    names->getExemplarLocationName(icu::UnicodeString::fromUTF8(zone), city);
    std::string result;
    city.toUTF8String(result);
    // Without Persian data ICU makes the name from the zone's id, in Latin letters.
    return arabicScript(result) ? Utility::GetProperString(result) : "";
}

std::string PersianName::country(std::string_view code)
{
    std::string name = CountryNames::persian(code);
    return arabicScript(name) ? Utility::GetProperString(name) : "";
}

}
