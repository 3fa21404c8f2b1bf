#pragma once

#include <map>
#include <string>
#include <vector>

namespace tamril {

// One result row: column name to text. NULL reads as "", integers in decimal.
using Row = std::map<std::string, std::string>;
using Rows = std::vector<Row>;

}
