#pragma once
#include <chrono>
#include <cstdint>

#include "bytes/files.h"
#include "video/libav_library.h"
#include "video/media_read.h"

// A named file opened for libavformat through the program's own reads, shared
// by every libav reader.

struct MediaOpening {
    std::uint64_t read_limit;  // past this the file looks ended; 0 for none
    int time_limit_ms;         // for opening and measuring the streams
};

struct MediaFile {
    InputFile input;
    std::int64_t size = 0;
    std::uint64_t read_limit = 0;
    std::uint64_t bytes_read = 0;
    bool timing = false;  // while the opening's time limit runs
    bool timed_out = false;
    std::chrono::steady_clock::time_point deadline;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
};

// found, file_problem (the reason in file.input.problem), not_video or timed_out.
// Whatever it returns, close_media_file ends it.
MediaStatus open_media_file(const Libav& av, const char* name, const MediaOpening& opening, MediaFile& file);
void close_media_file(const Libav& av, MediaFile& file);

// A time of a stream in milliseconds, rounded to the nearest.
std::int64_t stream_milliseconds(const Libav& av, std::int64_t value, AVRational time_base);
