#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/Log.h"

// What every harness shares: a silent log (a rejected input is the common case and
// would flood the output), and a failed invariant that stops the run like a crash,
// so libFuzzer keeps the input that shows it.
namespace fuzz {

inline void silenceLog() {
    Log::setSink([](std::string_view) {});
}

inline void require(bool holds, const char* invariant) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    std::abort();
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
