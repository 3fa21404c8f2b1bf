#pragma once

namespace tamril {

// A city that is no centre keeps its six minute offsets in one tTimes row under this date key.
// The key now lies in the past: the row is found by its key, never by where it sorts.
struct OffsetRow {
    static constexpr const char* dateKey = "14000101";
};

}
