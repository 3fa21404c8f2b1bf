#include "FuzzInput.h"
#include "calendar/Utility.h"

#include <algorithm>
#include <climits>
#include <cstring>

using tamril::Utility;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);

    // Each folded letter has a two-byte form, as its Persian form has.
    auto folded = Utility::GetProperString(text);
    FUZZ_EXPECT(folded.size() == text.size());
    for (const char* arabic : { "\u064A", "\u0649", "\u0643" })
        FUZZ_EXPECT(folded.find(arabic) == std::string::npos);
    FUZZ_EXPECT(Utility::GetProperString(folded) == folded);

    // The search's form is its own form, and reads Arabic's letters as GetProperString does.
    auto key = Utility::foldForSearch(text);
    FUZZ_EXPECT(Utility::foldForSearch(key) == key);
    FUZZ_EXPECT(Utility::foldForSearch(folded) == key);

    auto digits = std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    auto persian = Utility::ConvertToPersian(text);
    FUZZ_EXPECT(persian.size() == text.size() + static_cast<std::size_t>(digits));
    FUZZ_EXPECT(std::none_of(persian.begin(), persian.end(), [](char c) { return c >= '0' && c <= '9'; }));

    // Leading blanks never change the number; a number written in decimal reads back as itself.
    int value = Utility::readInt(text);
    FUZZ_EXPECT(Utility::readInt(" \t\n" + std::string(text)) == value);
    FUZZ_EXPECT(Utility::readInt(std::to_string(value)) == value);
    if (size >= sizeof(int)) {
        int number = 0;
        std::memcpy(&number, data, sizeof number);
        FUZZ_EXPECT(Utility::readInt(std::to_string(number) + std::string(text)) == number
            || (text[0] >= '0' && text[0] <= '9'));
    }
    return 0;
}
