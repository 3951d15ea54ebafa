/*
 * Measures an AVI file with positioned reads: the fixed-size lead gives the length of the header
 * list, and the list gives the duration. The descriptor lives only inside one probe call, which
 * closes it on success and failure alike. Whatever goes wrong on the way, the caller gets found
 * false and duration 0, without the reason.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "video/avi_header.h"
#include "video/avi_probe.h"

namespace {

// pread may return less than asked, so buffer and offset advance until size is 0; end of file and
// an error both give false.
bool read_exactly(int descriptor, unsigned char* buffer, std::size_t size, off_t offset) {
    while (size > 0) {
        ssize_t got = pread(descriptor, buffer, size, offset);
        if (got <= 0) return false;
        buffer += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

// Only the lead and the header list are read, however large the film.
AviStatus read_avi_file(int descriptor, off_t file_size, std::int32_t& milliseconds) {
    unsigned char lead[avi_lead_size];
    if (!read_exactly(descriptor, lead, sizeof lead, 0)) return AviStatus::truncated;
    std::uint32_t list_size = 0;
    AviStatus status = header_list_size(lead, sizeof lead, list_size);
    if (status != AviStatus::found) return status;
    // The size is the file's own claim, so it is checked before that much memory is allocated.
    if (list_size > file_size - static_cast<off_t>(avi_lead_size)) return AviStatus::truncated;
    std::vector<unsigned char> list(list_size);
    if (!read_exactly(descriptor, list.data(), list.size(), avi_lead_size)) return AviStatus::truncated;
    return duration_from_header_list(list.data(), list.size(), milliseconds);
}

}  // namespace

AviProbe probe_avi_duration(const char* name) {
    AviProbe probe{false, 0};
    int descriptor = open(name, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return probe;
    struct stat info;
    std::int32_t milliseconds = 0;
    if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
        read_avi_file(descriptor, info.st_size, milliseconds) == AviStatus::found) {
        probe = AviProbe{true, milliseconds};
    }
    close(descriptor);
    return probe;
}
