#pragma once
#include <cstddef>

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
};
