#pragma once

#include "base/Assert.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tamril {

// Why something could not be done: the message for the user, and a code where the cause has
// one (SQLite's result code, the program's exit status), 0 where it has none.
struct Error {
    int code { 0 };
    std::string message;
    friend bool operator==(const Error&, const Error&) = default;
};

// A value, or the error that kept it from being made. Marked [[nodiscard]] so that every caller
// decides: an empty answer and a failed one are told apart at each call.
template<typename T>
class [[nodiscard]] Result {
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Error error)
        : m_state(std::in_place_index<1>, std::move(error))
    {
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() &
    {
        TAMRIL_ASSERT(ok());
        return std::get<0>(m_state);
    }
    const T& value() const&
    {
        TAMRIL_ASSERT(ok());
        return std::get<0>(m_state);
    }
    T&& value() &&
    {
        TAMRIL_ASSERT(ok());
        return std::get<0>(std::move(m_state));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The value, or `fallback` when there is none: for callers to whom a failure is only "nothing".
    T valueOr(T fallback) const&
    {
        return ok() ? std::get<0>(m_state) : std::move(fallback);
    }
    T valueOr(T fallback) &&
    {
        return ok() ? std::get<0>(std::move(m_state)) : std::move(fallback);
    }

    const Error& error() const
    {
        TAMRIL_ASSERT(!ok());
        return std::get<1>(m_state);
    }

private:
    std::variant<T, Error> m_state;
};

// Done, or the error that kept it from being done.
template<>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error)
        : m_error(std::move(error))
    {
    }

    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }

    const Error& error() const
    {
        TAMRIL_ASSERT(!ok());
        return *m_error;
    }

private:
    std::optional<Error> m_error;
};

}
