#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamril {

// A database file's rows read from the structure of its pages alone, for a file whose schema
// or cell index SQLite can no longer follow: every cell of every b-tree page that is not on the
// freelist, through the page's cell index where it points at a cell that decodes, and else by
// scanning the page's cell area for whole cells (never inside a free block). A cell is kept only
// when its record decodes exactly to its stated length, so bytes that merely look like a cell
// are not taken for one.
class PageWalk {
public:
    struct Field {
        int type { 5 }; // SQLite's storage class: 1 integer, 2 real, 3 text, 4 blob, 5 NULL
        std::int64_t integer { 0 };
        double real { 0 };
        std::string bytes;
    };
    struct Cell {
        bool inTable { false }; // of a table with rowids; else of an index or a table without them
        std::int64_t rowid { 0 };
        std::vector<Field> fields;
    };

    // The image's own page size, with `reserved` bytes at the end of each page; the freelist
    // that the header names is passed over when `freelistKnown`.
    static std::vector<Cell> cells(const std::string& image, unsigned pageSize, unsigned reserved, bool freelistKnown);
};

}
