#include "bytes/lead_reader.h"

#include <cstring>

namespace {

long read_on(void* context, char* buffer, std::size_t capacity) {
    LeadReader& reader = *static_cast<LeadReader*>(context);
    if (reader.handed == reader.size) {
        if (reader.whole) return 0;
        return reader.source.read(reader.source.context, buffer, capacity);
    }
    std::size_t count = reader.size - reader.handed;
    if (count > capacity) count = capacity;
    std::memcpy(buffer, reader.lead + reader.handed, count);
    reader.handed += count;
    return static_cast<long>(count);
}

}  // namespace

bool read_lead(LeadReader& reader, ByteReader source) {
    reader.source = source;
    while (reader.size < lead_capacity) {
        long got = source.read(source.context, reader.lead + reader.size, lead_capacity - reader.size);
        if (got < 0) return false;
        if (got == 0) {
            reader.whole = true;
            break;
        }
        reader.size += static_cast<std::size_t>(got);
    }
    return true;
}

ByteReader lead_reader(LeadReader& reader) {
    return ByteReader{read_on, &reader};
}
