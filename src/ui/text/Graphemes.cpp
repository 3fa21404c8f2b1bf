#include "ui/text/Graphemes.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace tamril::ui::graphemes {

namespace {

// One iterator for the thread, set on each text in turn: making one loads ICU's rules.
icu::BreakIterator* iteratorOn(std::string_view text)
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!iterator)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status))
        return nullptr;
    iterator->setText(utext, status);
    // The iterator keeps its own shallow copy of the UText.
    utext_close(utext);
    return U_SUCCESS(status) ? iterator.get() : nullptr;
}

// Without ICU's rules (never expected), whole code points.
std::size_t codePointBefore(std::string_view text, std::size_t at)
{
    while (at > 0 && (static_cast<unsigned char>(text[--at]) & 0xC0) == 0x80) {
    }
    return at;
}

std::size_t codePointAfter(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return text.size();
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        ++at;
    return at;
}

}

std::size_t previous(std::string_view text, std::size_t at)
{
    at = std::min(at, text.size());
    if (at == 0)
        return 0;
    icu::BreakIterator* it = iteratorOn(text);
    if (!it)
        return codePointBefore(text, at);
    const int32_t found = it->preceding(static_cast<int32_t>(at));
    return found == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(found);
}

std::size_t next(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return text.size();
    icu::BreakIterator* it = iteratorOn(text);
    if (!it)
        return codePointAfter(text, at);
    const int32_t found = it->following(static_cast<int32_t>(at));
    return found == icu::BreakIterator::DONE ? text.size() : static_cast<std::size_t>(found);
}

std::size_t snap(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return text.size();
    icu::BreakIterator* it = iteratorOn(text);
    if (!it)
        return at;
    if (it->isBoundary(static_cast<int32_t>(at)))
        return at;
    const int32_t found = it->preceding(static_cast<int32_t>(at));
    return found == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(found);
}

}
