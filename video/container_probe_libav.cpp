#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "video/container_probe.h"
#include "video/libav_library.h"

namespace {

const int io_buffer_size = 64 * 1024;
const std::int64_t most_probed_bytes = 2 * 1024 * 1024;
// Past this the file looks ended: a damaged film cannot make the reader scan it all.
const std::uint64_t most_read_bytes = 8 * 1024 * 1024;

struct FileSource {
    int descriptor;
    std::int64_t size;
    std::uint64_t bytes_read;
};

int read_file(void* opaque, std::uint8_t* buffer, int size) {
    FileSource& source = *static_cast<FileSource*>(opaque);
    if (source.bytes_read >= most_read_bytes) return AVERROR_EOF;
    ssize_t got;
    do {
        got = read(source.descriptor, buffer, static_cast<std::size_t>(size));
    } while (got < 0 && errno == EINTR);
    if (got < 0) return AVERROR(errno);
    if (got == 0) return AVERROR_EOF;
    source.bytes_read += static_cast<std::uint64_t>(got);
    return static_cast<int>(got);
}

std::int64_t seek_file(void* opaque, std::int64_t offset, int whence) {
    FileSource& source = *static_cast<FileSource*>(opaque);
    if (whence & AVSEEK_SIZE) return source.size;
    off_t at = lseek(source.descriptor, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
}

const AVStream* first_video_stream(const AVFormatContext* format) {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        // Cover art is a picture, not a film.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            return stream;
        }
    }
    return nullptr;
}

// Milliseconds truncated toward zero; -1 when the file states none.
std::int64_t stated_duration(const Libav& av, const AVFormatContext* format, const AVStream* video) {
    if (video->duration != AV_NOPTS_VALUE && video->duration >= 0) {
        return av.rescale_q_rnd(video->duration, video->time_base, AVRational{1, 1000}, AV_ROUND_ZERO);
    }
    if (format->duration != AV_NOPTS_VALUE && format->duration >= 0) return format->duration / 1000;
    return -1;
}

VideoProbe failed(VideoStatus status) {
    return VideoProbe{status, 0, FileProblem()};
}

bool has_audio_stream(const AVFormatContext* format) {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) return true;
    }
    return false;
}

VideoProbe probe_format(const Libav& av, const AVFormatContext* format) {
    const AVStream* video = first_video_stream(format);
    // A film with its picture missing, or something else the library reads too, such as subtitles.
    if (video == nullptr) return failed(has_audio_stream(format) ? VideoStatus::no_video_stream : VideoStatus::not_video);
    std::int64_t duration = stated_duration(av, format, video);
    if (duration < 0 || duration > INT32_MAX) return failed(VideoStatus::damaged);
    return VideoProbe{VideoStatus::found, static_cast<TimeValue>(duration), FileProblem()};
}

ContainerProbe probe_open_file(const Libav& av, FileSource& source) {
    ContainerProbe probe{failed(VideoStatus::not_video), 0};
    unsigned char* buffer = static_cast<unsigned char*>(av.malloc(io_buffer_size));
    AVIOContext* io = buffer ? av.io_alloc_context(buffer, io_buffer_size, 0, &source, read_file, nullptr, seek_file)
                             : nullptr;
    AVFormatContext* format = io ? av.alloc_context() : nullptr;
    if (format != nullptr) {
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        format->probesize = most_probed_bytes;
        format->max_analyze_duration = 2 * AV_TIME_BASE;
        if (av.open_input(&format, nullptr, nullptr, nullptr) == 0) {
            av.find_stream_info(format, nullptr);  // fills in what the headers leave open; bounded by probesize
            probe.video = probe_format(av, format);
            av.close_input(&format);
        }
    }
    if (io != nullptr) {
        av.freep(&io->buffer);
    } else {
        av.free(buffer);
    }
    av.io_context_free(&io);
    probe.bytes_read = source.bytes_read;
    return probe;
}

}  // namespace

ContainerProbe probe_container_duration(const char* name) {
    const Libav* av = load_libav();
    if (av == nullptr) return ContainerProbe{failed(VideoStatus::avi_only), 0};
    av->log_set_level(AV_LOG_QUIET);
    int descriptor = open(name, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return ContainerProbe{VideoProbe{VideoStatus::file_problem, 0, file_problem_from_system(errno)}, 0};
    struct stat info;
    ContainerProbe probe{failed(VideoStatus::not_video), 0};
    if (fstat(descriptor, &info) != 0) {
        probe.video = VideoProbe{VideoStatus::file_problem, 0, file_problem_from_system(errno)};
    } else if (S_ISDIR(info.st_mode)) {
        probe.video = VideoProbe{VideoStatus::file_problem, 0, FileProblem{FileProblemKind::folder, std::string()}};
    } else if (S_ISREG(info.st_mode)) {
        FileSource source{descriptor, static_cast<std::int64_t>(info.st_size), 0};
        probe = probe_open_file(*av, source);
    }
    close(descriptor);
    return probe;
}
