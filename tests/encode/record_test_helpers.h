#pragma once

// Helpers for tests that look inside frame records.

#include "core/bytes.h"
#include "encode/frame_record.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace spritel::test {

// Bytes joined from pieces, e.g. cat({{255, 1}, repeated(9, 2)}).
inline Bytes cat(std::initializer_list<Bytes> pieces)
{
    Bytes out;
    for (const auto& piece : pieces)
        appendBytes(out, piece);
    return out;
}

inline Bytes repeated(std::uint8_t value, std::size_t count) { return Bytes(count, value); }

// The payload after the 32-byte header.
inline Bytes payloadOf(const Bytes& record) { return Bytes(record.begin() + kFrameHeaderSize, record.end()); }

} // namespace spritel::test
