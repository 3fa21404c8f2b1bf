#pragma once

#include "app/MonthTable.h"

#include <string>

namespace tamril {

// A month's calls to prayer as an iCalendar file (RFC 5545): one event a call, on Iran's zone
// described by a VTIMEZONE, with UIDs made of the city, the day and the call, so that importing
// the file again updates the events instead of adding them twice.
class MonthCalendar {
public:
    static std::string ics(const MonthTable& table);

    // One content line folded at 75 octets, never inside a UTF-8 sequence, ended by CRLF.
    static std::string fold(const std::string& line);
    // TEXT value escaping: backslash, semicolon, comma and newline.
    static std::string escape(const std::string& text);
};

}
