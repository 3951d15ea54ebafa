/*
 * Finds a video's running time, starting with a short lead read from the file and checked for the
 * AVI signature. An AVI file is measured here from its header list; other files are closed and
 * passed by name to the container reader, the only path the time limit applies to. Read errors
 * carry the file's problem, while faults in AVI headers become a status.
 */
#include "video/video_probe.h"

#include <vector>

#include "bytes/files.h"
#include "video/avi_header.h"
#include "video/container_probe.h"

namespace {

// Fills the buffer unless the file ends first; false on a read error.
bool read_up_to(ByteReader reader, unsigned char* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    while (got < size) {
        // A read may give fewer bytes than asked for, so it is repeated. A 0 means the file has
        // ended: got then stays below size, and the caller decides whether that matters.
        long part = reader.read(reader.context, reinterpret_cast<char*>(buffer) + got, size - got);
        if (part < 0) return false;
        if (part == 0) break;
        got += static_cast<std::size_t>(part);
    }
    return true;
}

VideoStatus status_of(AviStatus status) {
    switch (status) {
        case AviStatus::found: return VideoStatus::found;
        case AviStatus::no_video: return VideoStatus::no_video_stream;
        case AviStatus::not_avi:
        case AviStatus::truncated:
        case AviStatus::zero_rate:
        case AviStatus::too_long: break;
    }
    return VideoStatus::damaged;
}

// After the lead, only the header list is read, however large the film.
VideoProbe read_avi_headers(InputFile& file, const unsigned char* lead, std::size_t lead_size) {
    std::uint32_t list_size = 0;
    AviStatus status = header_list_size(lead, lead_size, list_size);
    std::vector<unsigned char> list(status == AviStatus::found ? list_size : 0);
    std::size_t got = 0;
    // Goes on from where the lead ended, so nothing may read from the file in between.
    if (status == AviStatus::found && !read_up_to(input_file_reader(file), list.data(), list.size(), got)) {
        return VideoProbe{VideoStatus::file_problem, 0, file.problem};
    }
    // A file that ends inside its header list is truncated, which status_of reports as damaged.
    if (status == AviStatus::found && got < list.size()) status = AviStatus::truncated;
    std::int32_t milliseconds = 0;
    if (status == AviStatus::found) status = duration_from_header_list(list.data(), list.size(), milliseconds);
    return VideoProbe{status_of(status), status == AviStatus::found ? milliseconds : 0, FileProblem()};
}

}  // namespace

VideoProbe probe_video_duration(const char* name, int time_limit_ms) {
    InputFile file;
    if (!open_input_file(name, file)) return VideoProbe{VideoStatus::file_problem, 0, file.problem};
    unsigned char lead[avi_lead_size];
    std::size_t got = 0;
    if (!read_up_to(input_file_reader(file), lead, sizeof lead, got)) {
        close_input_file(file);
        return VideoProbe{VideoStatus::file_problem, 0, file.problem};
    }
    if (is_avi_signature(lead, got)) {
        VideoProbe probe = read_avi_headers(file, lead, got);
        close_input_file(file);
        return probe;
    }
    close_input_file(file);
    // Read errors have returned above, so 0 bytes here mean an empty file.
    if (got == 0) return VideoProbe{VideoStatus::not_video, 0, FileProblem()};
    return probe_container_duration(name, time_limit_ms);
}
