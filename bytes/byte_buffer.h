#pragma once
#include <cstddef>
#include <cstring>
#include <memory>

// A block of bytes left uninitialised: a small script touches only the pages it uses.
struct ByteBuffer {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};

// Grows to size bytes, keeping the first kept.
inline void resize_buffer(ByteBuffer& buffer, std::size_t size, std::size_t kept) {
    std::unique_ptr<char[]> bigger(new char[size]);
    if (kept > 0) std::memcpy(bigger.get(), buffer.bytes.get(), kept);
    buffer.bytes = std::move(bigger);
    buffer.size = size;
}
