#pragma once

#include <cstddef>
#include <string_view>

namespace tamril::ui::graphemes {

// Boundaries of user-perceived characters (a letter with its diacritics, a sequence joined by a
// zero-width joiner), by ICU's character break iterator, as byte offsets into UTF-8 text.
std::size_t previous(std::string_view text, std::size_t at);
std::size_t next(std::string_view text, std::size_t at);
// The boundary at or before `at`.
std::size_t snap(std::string_view text, std::size_t at);

}
