#pragma once
#include <cstddef>
#include <cstdint>

// What the RIFF headers of an AVI file say, read without any platform service.

enum class AviStatus { found, not_avi, truncated, no_video, zero_rate, too_long };

struct VideoTiming {
    std::uint32_t scale;
    std::uint32_t rate;
    std::uint32_t length;  // in frames
};

// The first bytes of the file: "RIFF", size, "AVI ", then the hdrl list,
// which an AVI file must start with.
const std::size_t avi_lead_size = 24;

bool is_avi_signature(const unsigned char* data, std::size_t size);
// The size of the hdrl list's payload after its type, from the lead bytes.
AviStatus header_list_size(const unsigned char* lead, std::size_t size, std::uint32_t& list_size);

// The running time the header list gives, from its first video stream.
AviStatus duration_from_header_list(const unsigned char* data, std::size_t size, std::int32_t& milliseconds);

// trunc(length * scale * 1000 / rate) in double precision, in this order.
AviStatus video_duration(const VideoTiming& timing, std::int32_t& milliseconds);
