#pragma once

#include "base/Result.h"

#include <filesystem>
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
    static Result<std::vector<Centre>> read(const std::filesystem::path& file);
    static Result<std::vector<Centre>> parse(const std::string& text);
};

}
