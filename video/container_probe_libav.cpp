#include <cstdint>

#include "video/container_probe.h"
#include "video/media_file_libav.h"

namespace {

// Past this the file looks ended: a damaged film cannot make the reader scan it all.
const std::uint64_t most_read_bytes = 8 * 1024 * 1024;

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

// The whole presentation's length, as a player shows it, in milliseconds truncated toward
// zero; else the video stream's; -1 when the file states neither.
std::int64_t stated_duration(const Libav& av, const AVFormatContext* format, const AVStream* video) {
    if (format->duration != AV_NOPTS_VALUE && format->duration >= 0) return format->duration / 1000;
    if (video->duration != AV_NOPTS_VALUE && video->duration >= 0) {
        return av.rescale_q_rnd(video->duration, video->time_base, AVRational{1, 1000}, AV_ROUND_ZERO);
    }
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

VideoProbe unopened(MediaStatus opened, const MediaFile& file) {
    if (opened == MediaStatus::file_problem) return VideoProbe{VideoStatus::file_problem, 0, file.input.problem};
    return failed(opened == MediaStatus::timed_out ? VideoStatus::timed_out : VideoStatus::not_video);
}

}  // namespace

VideoProbe probe_container_duration(const char* name, int time_limit_ms) {
    const Libav* av = load_libav();
    if (av == nullptr) return VideoProbe{VideoStatus::library_missing, 0, FileProblem(), libavformat_package};
    MediaFile file;
    MediaStatus opened = open_media_file(*av, name, MediaOpening{most_read_bytes, time_limit_ms}, file);
    VideoProbe probe = opened == MediaStatus::found ? probe_format(*av, file.format) : unopened(opened, file);
    close_media_file(*av, file);
    return probe;
}
