#pragma once
#include <cstddef>
#include <cstdint>

// Where the pass reads from and writes to: a file, or memory in tests.
struct ByteReader {
    // Bytes read, 0 at the end, -1 on a read error.
    long (*read)(void* context, char* buffer, std::size_t capacity);
    void* context;
};

struct ByteWriter {
    // False on a write error.
    bool (*write)(void* context, const char* data, std::size_t size);
    void* context;
    // Only a writer that works on a thread of its own has these. lend takes
    // bytes without a copy; they must stay as they are until wait_returned
    // has seen the ticket lend gave. Both are false after a write error.
    bool (*lend)(void* context, const char* data, std::size_t size, std::uint64_t& ticket) = nullptr;
    bool (*wait_returned)(void* context, std::uint64_t ticket) = nullptr;
};

// A writer that takes everything and keeps nothing: a pass that only reads.
inline ByteWriter discarding_writer() {
    return ByteWriter{[](void*, const char*, std::size_t) { return true; }, nullptr};
}
