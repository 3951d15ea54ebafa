#pragma once
#include "video/avi_header.h"

// A whole AVI file held in memory, read as the program reads one from disk.
inline AviStatus read_avi_from_memory(const unsigned char* data, std::size_t size, std::int32_t& milliseconds) {
    std::uint32_t list_size = 0;
    AviStatus status = header_list_size(data, size, list_size);
    if (status != AviStatus::found) return status;
    if (list_size > size - avi_lead_size) return AviStatus::truncated;
    return duration_from_header_list(data + avi_lead_size, list_size, milliseconds);
}
