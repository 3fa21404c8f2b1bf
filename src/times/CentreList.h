#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tamril {

struct Centre {
    int provinceId { 0 };
    int centreId { 0 };
    std::string province;
    std::string name;
    double latitude { 0 };
    double longitude { 0 };
};

// The table of provinces and their centres kept as data in the repository: one line a province,
// tab-separated "province_id centre_id province centre latitude longitude"; '#' starts a comment.
class CentreList {
public:
    static std::optional<std::vector<Centre>> read(const std::filesystem::path& file, std::string& error);
    static std::optional<std::vector<Centre>> parse(const std::string& text, std::string& error);
};

}
