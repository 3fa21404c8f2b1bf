#pragma once

namespace tamril {

// What holds the toolkit together (a kept index inside its table, a pointer into the window's
// tree, a timer the run loop knows) is checked where it is relied on. A failed check is a fault
// of the program, never of its input: debug and test builds stop at it, with the condition, the
// file and the line; the shipped program writes the same line once and goes on.
namespace assertion {

using Handler = void (*)(const char* condition, const char* file, int line);

[[gnu::cold]] void failed(const char* condition, const char* file, int line);
// Test builds make every failure fatal (their seam calls this before main).
void setHandler(Handler handler);
// Writes the failure to stderr and aborts.
[[noreturn]] void abortWith(const char* condition, const char* file, int line);

}

}

#define TAMRIL_ASSERT(condition)                                                                                       \
    do {                                                                                                               \
        if (!(condition)) [[unlikely]]                                                                                 \
            ::tamril::assertion::failed(#condition, __FILE__, __LINE__);                                               \
    } while (false)
