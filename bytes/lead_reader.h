#pragma once
#include <cstddef>

#include "bytes/byte_stream.h"

// The first bytes of a stream, read ahead so that they can be looked at, and
// then handed on again before the rest: what reads from it sees the whole stream.
constexpr std::size_t lead_capacity = 64 * 1024;

struct LeadReader {
    ByteReader source;
    char lead[lead_capacity];
    std::size_t size = 0;    // bytes read ahead
    std::size_t handed = 0;  // of those, handed on
    bool whole = false;      // the lead is the whole stream
};

// Reads until the lead is full or the stream ends. False on a read error.
bool read_lead(LeadReader& reader, ByteReader source);
// The lead again, then the rest of the stream.
ByteReader lead_reader(LeadReader& reader);

// The lead again, on its own: a stream of just those bytes.
struct LeadCopy {
    const LeadReader* lead = nullptr;
    std::size_t handed = 0;
};

ByteReader lead_copy_reader(LeadCopy& copy, const LeadReader& lead);
