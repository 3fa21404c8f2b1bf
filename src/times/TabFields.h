#pragma once

#include <charconv>
#include <string_view>
#include <vector>

namespace tamril {

// The tab-separated fields of one line of the data tables (the centres, GeoNames' export).
inline std::vector<std::string_view> tabFields(std::string_view line)
{
    std::vector<std::string_view> result;
    for (std::size_t start = 0;;) {
        std::size_t tab = line.find('\t', start);
        result.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return result;
        start = tab + 1;
    }
}

// The whole field as a number, nothing before or after it.
template<typename Number>
bool readNumber(std::string_view text, Number& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}
