/*
 * Reads the start of a stream into memory and replays it before passing further reads to the
 * source. read_lead must run first, on a fresh LeadReader, as it adds to size without resetting
 * it. A LeadCopy keeps its own position, so reading it neither advances the main reader nor
 * touches the source.
 */
#include "bytes/lead_reader.h"

#include <cstring>

namespace {

long hand_on(const char* lead, std::size_t size, std::size_t& handed, char* buffer, std::size_t capacity) {
    std::size_t count = size - handed;
    // With 10 bytes and a capacity of 4, the calls give 4, 4, 2 and then 0, which ends a copy.
    if (count > capacity) count = capacity;
    std::memcpy(buffer, lead + handed, count);
    handed += count;
    return static_cast<long>(count);
}

long read_copy(void* context, char* buffer, std::size_t capacity) {
    LeadCopy& copy = *static_cast<LeadCopy*>(context);
    return hand_on(copy.lead->lead, copy.lead->size, copy.handed, buffer, capacity);
}

long read_on(void* context, char* buffer, std::size_t capacity) {
    LeadReader& reader = *static_cast<LeadReader*>(context);
    if (reader.handed == reader.size) {
        // The source has already reported its end, so it is not asked again.
        if (reader.whole) return 0;
        return reader.source.read(reader.source.context, buffer, capacity);
    }
    return hand_on(reader.lead, reader.size, reader.handed, buffer, capacity);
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

ByteReader lead_copy_reader(LeadCopy& copy, const LeadReader& lead) {
    copy.lead = &lead;
    copy.handed = 0;
    return ByteReader{read_copy, &copy};
}
