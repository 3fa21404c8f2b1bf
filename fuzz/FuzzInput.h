#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// The fuzzer's bytes cut into pieces at each `separator`, so that one input holds several texts.
inline std::vector<std::string> fuzzPieces(const std::uint8_t* data, std::size_t size, char separator, std::size_t most)
{
    std::vector<std::string> pieces(1);
    for (std::string_view bytes(reinterpret_cast<const char*>(data), size); char c : bytes) {
        if (c == separator && pieces.size() < most)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

// Stops the run with the input saved, when a property of the code does not hold.
#define FUZZ_EXPECT(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "%s:%d: expected %s\n", __FILE__, __LINE__, #condition); \
            std::abort(); \
        } \
    } while (0)
