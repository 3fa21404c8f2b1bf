/*
 * Passes each failed check to one handler for the whole process, held in an atomic so that it can
 * be replaced while other threads run. The default handler aborts when TAMRIL_FATAL_ASSERTIONS is
 * defined, and otherwise reports and returns to the caller.
 */
#include "base/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace tamril::assertion {

namespace {

void reportOnce(const char* condition, const char* file, int line)
{
    static std::atomic<bool> reported { false };
    // The exchange sets the flag and reads its old value in one step, so two threads failing
    // together print one line. Later failures stay silent, whatever their condition.
    if (reported.exchange(true))
        return;
    std::fprintf(stderr, "tamril: internal check failed: %s (%s:%d)\n", condition, file, line);
}

#ifdef TAMRIL_FATAL_ASSERTIONS
constexpr bool fatalByDefault = true;
#else
constexpr bool fatalByDefault = false;
#endif

void defaultHandler(const char* condition, const char* file, int line)
{
    if (fatalByDefault)
        abortWith(condition, file, line);
    reportOnce(condition, file, line);
}

std::atomic<Handler>& handler()
{
    static std::atomic<Handler> current { defaultHandler };
    return current;
}

}

void failed(const char* condition, const char* file, int line) { handler().load()(condition, file, line); }

// A null handler brings the default back, so failed() never calls through null.
void setHandler(Handler next) { handler().store(next ? next : defaultHandler); }

void abortWith(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "tamril: assertion failed: %s (%s:%d)\n", condition, file, line);
    std::fflush(stderr);
    std::abort();
}

}
