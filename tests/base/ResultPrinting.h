#pragma once

#include "base/Result.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <type_traits>

namespace tamril {

// A result compared with the value a test expects: a failure equals no value. Printed as its
// value or as its error, so that a failed expectation says which.
template<typename T, typename U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, Result<T>>)
bool operator==(const Result<T>& result, const U& expected)
{
    return result.ok() && result.value() == expected;
}

template<typename T>
bool operator==(const Result<T>& a, const Result<T>& b)
{
    if (a.ok() != b.ok())
        return false;
    return a.ok() ? a.value() == b.value() : a.error() == b.error();
}

template<typename T>
void PrintTo(const Result<T>& result, std::ostream* out)
{
    if (result.ok())
        *out << ::testing::PrintToString(result.value());
    else
        *out << "error " << result.error().code << ": " << result.error().message;
}

inline void PrintTo(const Result<void>& result, std::ostream* out)
{
    if (result.ok())
        *out << "done";
    else
        *out << "error " << result.error().code << ": " << result.error().message;
}

namespace test {

// The value of a result the test goes on from; a failure fails the test and gives an empty value.
template<typename T>
T valueOf(Result<T> result)
{
    if (!result) {
        ADD_FAILURE() << "error " << result.error().code << ": " << result.error().message;
        return T {};
    }
    return std::move(result).value();
}

}

}
