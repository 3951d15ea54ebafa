/*
 * Works out an AVI film's running time from the bytes of its headers. A caller first gives the
 * opening bytes to header_list_size, then reads as many bytes as that says and passes them to
 * duration_from_header_list. This walks the chunks to the first video stream's header and computes
 * the time from its scale, rate and length. Sizes found in the file are checked against the bytes
 * at hand before they are used.
 */
#include "video/avi_header.h"

#include <cstring>

namespace {

const std::size_t chunk_header_size = 8;
const std::size_t stream_header_size = 36;  // up to and including dwLength
const std::uint32_t largest_header_list = 16 * 1024 * 1024;  // real ones hold a few kilobytes

std::uint32_t little_endian_32(const unsigned char* data) {
    // Each byte is widened before its shift, as a high byte shifted by 24 could overflow a plain
    // int.
    return static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
           static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
}

bool has_code(const unsigned char* data, const char* code) {
    return std::memcmp(data, code, 4) == 0;
}

struct Chunk {
    const unsigned char* data;  // the chunk's payload
    std::size_t size;
    const unsigned char* id;
};

// The next chunk at offset, within size bytes; false when it does not fit.
bool next_chunk(const unsigned char* data, std::size_t size, std::size_t& offset, Chunk& chunk) {
    // offset must not exceed size, or the subtraction would wrap. Callers start within the data,
    // and the step below keeps to it.
    if (size - offset < chunk_header_size) return false;
    std::uint32_t length = little_endian_32(data + offset + 4);
    std::size_t payload = offset + chunk_header_size;
    if (length > size - payload) return false;
    chunk.id = data + offset;
    chunk.data = data + payload;
    chunk.size = length;
    // Chunks start at even offsets, so an odd length of 31 takes up 32 bytes. The padding byte is
    // not part of chunk.size, and it may be absent at the very end, where offset stops at size.
    std::size_t padded = static_cast<std::size_t>(length) + (length & 1);
    offset = padded > size - payload ? size : payload + padded;
    return true;
}

bool is_list(const Chunk& chunk, const char* type) {
    return has_code(chunk.id, "LIST") && chunk.size >= 4 && has_code(chunk.data, type);
}

// The stream header of one strl list, when it describes video.
bool read_video_stream(const Chunk& stream_list, VideoTiming& timing) {
    // Skips the list's type; is_list has made sure that these four bytes are there.
    std::size_t offset = 4;
    Chunk chunk;
    while (next_chunk(stream_list.data, stream_list.size, offset, chunk)) {
        if (!has_code(chunk.id, "strh")) continue;
        if (chunk.size < stream_header_size || !has_code(chunk.data, "vids")) return false;
        timing.scale = little_endian_32(chunk.data + 20);
        timing.rate = little_endian_32(chunk.data + 24);
        timing.length = little_endian_32(chunk.data + 32);
        return true;
    }
    return false;
}

// Finds the first video stream in the payload of the hdrl list.
AviStatus read_header_list(const unsigned char* data, std::size_t size, VideoTiming& timing) {
    std::size_t offset = 0;
    Chunk chunk;
    while (next_chunk(data, size, offset, chunk)) {
        if (is_list(chunk, "strl") && read_video_stream(chunk, timing)) return AviStatus::found;
    }
    // offset reaches size when the walk ended cleanly. Stopping short of it means a chunk did not
    // fit.
    return offset < size ? AviStatus::truncated : AviStatus::no_video;
}

}  // namespace

bool is_avi_signature(const unsigned char* data, std::size_t size) {
    return size >= 12 && has_code(data, "RIFF") && has_code(data + 8, "AVI ");
}


AviStatus video_duration(const VideoTiming& timing, std::int32_t& milliseconds) {
    if (timing.rate == 0) return AviStatus::zero_rate;
    double value = static_cast<double>(timing.length) * static_cast<double>(timing.scale);
    value = value * 1000.0;
    value = value / static_cast<double>(timing.rate);
    // The limit is 2 to the 31st, so 2147483647.5 still passes and is cut to the largest 32-bit
    // value. The test has to come before the cast, which is undefined for larger values.
    if (value >= 2147483648.0) return AviStatus::too_long;
    milliseconds = static_cast<std::int32_t>(value);  // toward zero, as trunc
    return AviStatus::found;
}

AviStatus duration_from_header_list(const unsigned char* data, std::size_t size, std::int32_t& milliseconds) {
    VideoTiming timing;
    AviStatus status = read_header_list(data, size, timing);
    return status == AviStatus::found ? video_duration(timing, milliseconds) : status;
}

AviStatus header_list_size(const unsigned char* lead, std::size_t size, std::uint32_t& list_size) {
    if (!is_avi_signature(lead, size)) return AviStatus::not_avi;
    if (size < avi_lead_size) return AviStatus::truncated;
    std::uint32_t length = little_endian_32(lead + 16);
    // length counts the four bytes of the type, so below 4 the subtractions that follow would
    // wrap.
    if (!has_code(lead + 12, "LIST") || !has_code(lead + 20, "hdrl") || length < 4) return AviStatus::not_avi;
    if (length - 4 > largest_header_list) return AviStatus::truncated;
    list_size = length - 4;
    return AviStatus::found;
}
