#include "store/Notices.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace tamril {

namespace {

struct State {
    std::mutex mutex;
    std::set<std::string> said;
    std::vector<Notice> pending;
    bool failed { false };
    std::function<void()> listener;
};

State& state()
{
    static State s;
    return s;
}

}

void Notices::post(Notice notice)
{
    auto& s = state();
    std::function<void()> listener;
    {
        std::lock_guard lock(s.mutex);
        if (!s.said.insert(notice.text).second)
            return;
        std::fprintf(stderr, "tamril: %s\n", notice.text.c_str());
        s.failed = s.failed || notice.failed;
        s.pending.push_back(std::move(notice));
        listener = s.listener;
    }
    if (listener)
        listener();
}

std::vector<Notice> Notices::take()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return std::exchange(s.pending, {});
}

bool Notices::anyFailure()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.failed;
}

void Notices::setListener(std::function<void()> listener)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

void Notices::reset()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.said.clear();
    s.pending.clear();
    s.failed = false;
}

}
