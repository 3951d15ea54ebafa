#include <algorithm>
#include <cstdint>

#include "video/media_file_libav.h"
#include "video/subtitle_track.h"

namespace {

MediaRead read_with(MediaStatus status) {
    return MediaRead{status, FileProblem(), nullptr};
}

bool is_text_subtitle(const Libav& av, const AVStream* stream) {
    if (stream->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE) return false;
    const AVCodecDescriptor* descriptor = av.codec_descriptor(stream->codecpar->codec_id);
    return descriptor != nullptr && (descriptor->props & AV_CODEC_PROP_TEXT_SUB);
}

int first_text_subtitle(const Libav& av, const AVFormatContext* format) {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (is_text_subtitle(av, format->streams[i])) return static_cast<int>(i);
    }
    return -1;
}

// MP4 text tracks have no gaps: the muxer fills them with samples of no text.
bool holds_no_text(const AVPacket* packet, AVCodecID codec) {
    if (packet->size == 0) return true;
    return codec == AV_CODEC_ID_MOV_TEXT && packet->size >= 2 && packet->data[0] == 0 && packet->data[1] == 0;
}

struct CueReading {
    const AVStream* stream;
    std::int64_t start_offset;  // milliseconds before the film's first moment
    bool last_open;             // the last cue stated no duration: it lasts until the next begins
    bool out_of_range;
};

TimeValue time_value(CueReading& reading, std::int64_t milliseconds) {
    milliseconds -= reading.start_offset;
    if (milliseconds < INT32_MIN || milliseconds > INT32_MAX) reading.out_of_range = true;
    return reading.out_of_range ? 0 : static_cast<TimeValue>(milliseconds);
}

void take_cue(const Libav& av, const AVPacket* packet, CueReading& reading, std::vector<EventTimes>& cues) {
    std::int64_t at = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (at == AV_NOPTS_VALUE) return;
    AVRational base = reading.stream->time_base;
    TimeValue start = time_value(reading, stream_milliseconds(av, at, base));
    if (reading.last_open) cues.back().end = std::max(cues.back().start, start);
    reading.last_open = packet->duration <= 0;
    TimeValue end = reading.last_open ? start : time_value(reading, stream_milliseconds(av, at + packet->duration, base));
    cues.push_back(EventTimes{start, end});
}

MediaStatus read_cues(const Libav& av, MediaFile& file, int index, std::vector<EventTimes>& cues) {
    AVFormatContext* format = file.format;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (static_cast<int>(i) != index) format->streams[i]->discard = AVDISCARD_ALL;
    }
    // The film's 0, as for its sound: where its first stream starts, or 0 when a codec's delay puts that before it.
    std::int64_t start = format->start_time != AV_NOPTS_VALUE && format->start_time > 0 ? format->start_time / 1000 : 0;
    CueReading reading{format->streams[index], start, false, false};
    AVCodecID codec = reading.stream->codecpar->codec_id;
    AVPacket* packet = av.packet_alloc();
    if (packet == nullptr) return MediaStatus::damaged;
    int result;
    while ((result = av.read_frame(format, packet)) >= 0) {
        if (packet->stream_index == index && !holds_no_text(packet, codec)) take_cue(av, packet, reading, cues);
        av.packet_unref(packet);
    }
    av.packet_free(&packet);
    if (file.input.problem.kind != FileProblemKind::none) return MediaStatus::file_problem;
    if (result != AVERROR_EOF || reading.out_of_range) return MediaStatus::damaged;
    return MediaStatus::found;
}

}  // namespace

SubtitleTrack read_subtitle_track(const char* name, int time_limit_ms) {
    SubtitleTrack track{read_with(MediaStatus::found), {}};
    const Libav* av = load_libav();
    if (av == nullptr) return SubtitleTrack{MediaRead{MediaStatus::library_missing, FileProblem(), libavformat_package}, {}};
    MediaFile file;
    track.read.status = open_media_file(*av, name, MediaOpening{0, time_limit_ms}, file);
    int index = track.read.status == MediaStatus::found ? first_text_subtitle(*av, file.format) : -1;
    if (track.read.status == MediaStatus::found) {
        track.read.status = index < 0 ? MediaStatus::no_subtitle_track : read_cues(*av, file, index, track.cues);
    }
    if (track.read.status == MediaStatus::file_problem) track.read.problem = file.input.problem;
    close_media_file(*av, file);
    if (track.read.status != MediaStatus::found) track.cues.clear();
    std::stable_sort(track.cues.begin(), track.cues.end(),
                     [](const EventTimes& a, const EventTimes& b) { return a.start < b.start; });
    return track;
}
