#pragma once
// Byte streams over memory for the unit tests.
#include <algorithm>
#include <cstring>
#include <string>

#include "bytes/byte_stream.h"

struct MemorySource {
    std::string data;
    std::size_t chunk = 1 << 20;  // most bytes one read hands out, to put block ends anywhere
    bool fail_at_end = false;
    std::size_t position = 0;
};

inline long read_memory(void* context, char* buffer, std::size_t capacity) {
    MemorySource& source = *static_cast<MemorySource*>(context);
    std::size_t left = source.data.size() - source.position;
    if (left == 0) return source.fail_at_end ? -1 : 0;
    std::size_t size = std::min({left, capacity, source.chunk});
    std::memcpy(buffer, source.data.data() + source.position, size);
    source.position += size;
    return static_cast<long>(size);
}

inline ByteReader memory_reader(MemorySource& source) {
    return ByteReader{read_memory, &source};
}

struct MemorySink {
    std::string data;
    std::size_t room = std::string::npos;  // bytes it takes before a write fails
};

inline bool write_memory(void* context, const char* bytes, std::size_t size) {
    MemorySink& sink = *static_cast<MemorySink*>(context);
    if (size > sink.room - sink.data.size()) return false;
    sink.data.append(bytes, size);
    return true;
}

inline ByteWriter memory_writer(MemorySink& sink) {
    return ByteWriter{write_memory, &sink};
}
