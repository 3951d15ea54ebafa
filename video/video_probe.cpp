#include "video/video_probe.h"

#include "bytes/script_files.h"
#include "video/avi_header.h"
#include "video/avi_probe.h"
#include "video/container_probe.h"

namespace {

// An unreadable file counts as AVI, so the AVI reader reports it.
bool starts_as_avi(const char* name) {
    InputFile file;
    if (!open_input_file(name, file)) return true;
    unsigned char lead[12];
    std::size_t size = 0;
    ByteReader reader = input_file_reader(file);
    long got = 1;
    while (size < sizeof lead && (got = reader.read(reader.context, reinterpret_cast<char*>(lead) + size,
                                                    sizeof lead - size)) > 0) {
        size += static_cast<std::size_t>(got);
    }
    close_input_file(file);
    return got < 0 || size < sizeof lead || is_avi_signature(lead, size);
}

}  // namespace

VideoProbe probe_video_duration(const char* name) {
    if (starts_as_avi(name)) {
        AviProbe avi = probe_avi_duration(name);
        return VideoProbe{avi.found ? VideoStatus::found : VideoStatus::failed, avi.duration};
    }
    ContainerProbe other = probe_container_duration(name);
    switch (other.status) {
        case ContainerStatus::found: return VideoProbe{VideoStatus::found, other.duration};
        case ContainerStatus::unsupported: return VideoProbe{VideoStatus::avi_only, 0};
        case ContainerStatus::failed: break;
    }
    return VideoProbe{VideoStatus::failed, 0};
}
