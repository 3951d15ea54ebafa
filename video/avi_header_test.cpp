/*
 * Checks the AVI header reader on files built in memory. Small builders nest as the format does:
 * u32 and chunk make the pieces, list and stream group them, and avi wraps the whole in a RIFF
 * header. probe then sends the bytes through the size check and the header walk. One table holds
 * files with a known running time, the other files that must be refused, each with its status.
 */
#include "video/avi_in_memory_test.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string u32(std::uint32_t value) {
    std::string bytes(4, '\0');
    // Lowest byte first: 1000, which is 0x3E8, becomes E8 03 00 00.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string chunk(const std::string& id, const std::string& payload) {
    // The size is that of the payload without the padding byte, which is added after it.
    std::string bytes = id + u32(static_cast<std::uint32_t>(payload.size())) + payload;
    if (payload.size() % 2 == 1) bytes += '\0';
    return bytes;
}

std::string list(const std::string& type, const std::string& content) {
    return chunk("LIST", type + content);
}

// A stream header up to dwLength and the fields after it.
std::string stream_header(const std::string& type, std::uint32_t scale, std::uint32_t rate, std::uint32_t length) {
    // The fields put scale at byte 20 of the payload, rate at 24 and length at 32, where the
    // reader looks for them. With the 20 bytes at the end the payload is 56 long.
    return chunk("strh", type + "H264" + u32(0) + u32(0) + u32(0) + u32(scale) + u32(rate) + u32(0) + u32(length) +
                             std::string(20, '\0'));
}

std::string stream(const std::string& type, std::uint32_t scale, std::uint32_t rate, std::uint32_t length) {
    return list("strl", stream_header(type, scale, rate, length) + chunk("strf", std::string(40, '\0')));
}

// The main header's scale and rate are those of the file record; the reader must not use them.
std::string main_header(std::uint32_t total_frames) {
    return chunk("avih", u32(40000) + u32(0) + u32(0) + u32(0) + u32(total_frames) + std::string(36, '\0'));
}

// The header content starts at byte 24 of the file, after the RIFF header and the start of the
// hdrl list. The tests that patch bytes rely on this layout.
std::string avi(const std::string& header_content, const std::string& rest = list("movi", "")) {
    std::string body = "AVI " + list("hdrl", header_content) + rest;
    return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

AviStatus probe(const std::string& file, std::int32_t& milliseconds) {
    return read_avi_from_memory(reinterpret_cast<const unsigned char*>(file.data()), file.size(), milliseconds);
}

}  // namespace

TEST(AviHeader, TakesTheRunningTimeOfTheFirstVideoStream) {
    // At 44100 per second this would last 10 seconds, as the film it is put in does; what that
    // case shows is that a sound stream ahead of the video does not end the search.
    const std::string audio = stream("auds", 1, 44100, 441000);
    struct Case {
        const char* name;
        std::string file;
        std::int32_t milliseconds;
    };
    // The time is length * scale * 1000 / rate: 1000 * 1001 * 1000 / 30000 is 33366.67, cut to
    // 33366. In the OpenDML case 90000 frames at 25 give an hour, where the main header's 100
    // would give 4 seconds. The 31 bytes of junk need a padding byte, which the reader has to skip
    // to find the stream. 2147483 seconds is the largest whole number whose milliseconds fit in 32
    // bits.
    const Case cases[] = {
        {"1500 frames at 25 per second", avi(main_header(1500) + stream("vids", 1, 25, 1500)), 60000},
        {"1000 frames at 30000/1001, truncated", avi(main_header(1000) + stream("vids", 1001, 30000, 1000)), 33366},
        {"audio stream first", avi(main_header(250) + audio + stream("vids", 1, 25, 250)), 10000},
        {"second video stream ignored", avi(main_header(25) + stream("vids", 1, 25, 25) + stream("vids", 1, 25, 50)), 1000},
        // the main header counts the first RIFF only; the stream header counts the film
        {"OpenDML film", avi(main_header(100) + stream("vids", 1, 25, 90000) + list("odml", chunk("dmlh", u32(90000))),
                             list("movi", "") + chunk("idx1", "") + "RIFF" + u32(4) + "AVIX"),
         3600000},
        {"junk before the streams", avi(main_header(25) + chunk("JUNK", std::string(31, 'j')) + stream("vids", 1, 25, 25)),
         1000},
        {"largest that fits", avi(main_header(0) + stream("vids", 1, 1, 2147483)), 2147483000},
    };
    for (const Case& c : cases) {
        // A value that no case expects, so that a result left unwritten shows up.
        std::int32_t milliseconds = -1;
        EXPECT_EQ(probe(c.file, milliseconds), AviStatus::found) << c.name;
        EXPECT_EQ(milliseconds, c.milliseconds) << c.name;
    }
}

TEST(AviHeader, RefusesWhatIsNotAReadableAvi) {
    const std::string good = avi(main_header(25) + stream("vids", 1, 25, 25));
    std::string wrapping = good;
    // Bytes 16 to 19 hold the size of the hdrl list. Less the four bytes of its type, 0xFFFFFFF8
    // is still far above the largest list accepted, so it is refused before anything is read by
    // it.
    wrapping.replace(16, 4, u32(0xFFFFFFF8u));  // hdrl size that wraps
    std::string past_end = avi(main_header(25) + stream("vids", 1, 25, 25));
    // Bytes 28 to 31 hold the size of the avih chunk, the first in the list. The whole list
    // content is 188 bytes, so 1000 cannot fit and the walk stops at its start.
    past_end.replace(28, 4, u32(1000));  // avih claims more than the list holds
    struct Case {
        const char* name;
        std::string file;
        AviStatus status;
    };
    // The cuts fall at different checks: 12 bytes hold the signature but not the 24-byte lead,
    // while 60 hold the lead but not the list it announces. The short stream header has 8 bytes
    // where 36 are needed, so its stream is passed over and no video is left. One second more than
    // the largest that fits gives too_long.
    const Case cases[] = {
        {"empty", "", AviStatus::not_avi},
        {"text", "[Script Info]\nTitle: not a film\n", AviStatus::not_avi},
        {"Matroska", std::string("\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01", 9) + std::string(40, '\0'), AviStatus::not_avi},
        {"WAVE", "RIFF" + u32(4) + "WAVE" + std::string(12, '\0'), AviStatus::not_avi},
        {"signature only", good.substr(0, 12), AviStatus::truncated},
        {"cut inside the headers", good.substr(0, 60), AviStatus::truncated},
        {"header list size wraps", wrapping, AviStatus::truncated},
        {"chunk past the end of its list", past_end, AviStatus::truncated},
        {"audio only", avi(main_header(0) + stream("auds", 1, 44100, 44100)), AviStatus::no_video},
        {"no streams", avi(main_header(0)), AviStatus::no_video},
        {"rate of zero", avi(main_header(25) + stream("vids", 1, 0, 25)), AviStatus::zero_rate},
        {"too long for 32 bits", avi(main_header(0) + stream("vids", 1, 1, 2147484)), AviStatus::too_long},
        {"short stream header", avi(main_header(25) + list("strl", chunk("strh", "vids" + u32(1)))), AviStatus::no_video},
    };
    for (const Case& c : cases) {
        std::int32_t milliseconds = 0;
        EXPECT_EQ(probe(c.file, milliseconds), c.status) << c.name;
    }
}
