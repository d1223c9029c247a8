#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace spritel {

// Where an encoder hands its bytes as it makes them (a file being written, a buffer). It may
// throw; the encoder lets that out of the call that fed it.
using ByteSink = std::function<void(std::span<const std::uint8_t>)>;

} // namespace spritel
