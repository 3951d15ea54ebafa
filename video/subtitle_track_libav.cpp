/*
 * Reads subtitle cue times from a media file through the functions load_libav hands out.
 * read_subtitle_track opens the file, subtitle_tracks lists its subtitle streams, and read_cues
 * passes the packets to take_packet, which files them under their stream's track as text cues or
 * pictures. take_chosen comes last, after the whole file has been read. Once the library is
 * loaded, a status carried from step to step skips the remaining reading after a failure, while
 * the file is closed either way. One Timeline serves a whole read and remembers whether a time
 * fell out of range.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "video/media_file_libav.h"
#include "video/picture_subtitles.h"
#include "video/subtitle_track.h"
#include "video/track_readings.h"

namespace {

MediaRead read_with(MediaStatus status) {
    return MediaRead{status, FileProblem(), nullptr};
}

// finish_track_readings and take_chosen are called with a list of these here and with a list of
// StreamReading in the Media Foundation reader, so the members they use must keep the same names
// in both.
struct TrackReading {
    int stream = 0;
    TrackInfo info;
    PictureKind kind = PictureKind::pgs;
    bool last_open = false;  // a text cue that stated no duration: it lasts until the next begins
    PictureCues pictures;
    std::vector<EventTimes> cues;
};

const char* codec_name(AVCodecID codec, const AVCodecDescriptor* descriptor) {
    switch (codec) {
        case AV_CODEC_ID_SUBRIP:
        case AV_CODEC_ID_TEXT: return "SubRip";
        case AV_CODEC_ID_ASS:
        case AV_CODEC_ID_SSA: return "SSA/ASS";
        case AV_CODEC_ID_WEBVTT: return "WebVTT";
        case AV_CODEC_ID_MOV_TEXT: return "MP4 timed text";
        case AV_CODEC_ID_HDMV_PGS_SUBTITLE: return "PGS";
        case AV_CODEC_ID_DVD_SUBTITLE: return "VobSub";
        case AV_CODEC_ID_DVB_SUBTITLE: return "DVB";
        // A codec not named above shows libavcodec's own name for it, or a question mark when it
        // has no descriptor.
        default: return descriptor != nullptr ? descriptor->name : "?";
    }
}

std::string metadata(const Libav& av, const AVStream* stream, const char* key) {
    const AVDictionaryEntry* entry = av.dict_get(stream->metadata, key, nullptr, 0);
    return entry != nullptr && entry->value != nullptr ? entry->value : "";
}

// Every subtitle stream, numbered from 1 in the order of the file.
std::vector<TrackReading> subtitle_tracks(const Libav& av, const AVFormatContext* format) {
    std::vector<TrackReading> tracks;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE) continue;
        AVCodecID codec = stream->codecpar->codec_id;
        const AVCodecDescriptor* descriptor = av.codec_descriptor(codec);
        TrackReading track;
        track.stream = static_cast<int>(i);
        // Numbers count subtitle streams alone: with video at 0, sound at 1 and subtitles at 2 and
        // 3, stream 2 is number 1.
        track.info.number = static_cast<int>(tracks.size()) + 1;
        track.info.language = metadata(av, stream, "language");
        // "und" is the ISO 639-2 code for an undetermined language; emptied, it matches no
        // language asked for.
        if (track.info.language == "und") track.info.language.clear();
        track.info.title = metadata(av, stream, "title");
        track.info.codec = codec_name(codec, descriptor);
        track.info.forced = (stream->disposition & AV_DISPOSITION_FORCED) != 0;
        // A codec without a descriptor counts as pictures, and is then readable just when it is
        // one of the three picture codecs below.
        bool text = descriptor != nullptr && (descriptor->props & AV_CODEC_PROP_TEXT_SUB);
        track.info.pictures = !text;
        track.info.readable = text || codec == AV_CODEC_ID_HDMV_PGS_SUBTITLE || codec == AV_CODEC_ID_DVD_SUBTITLE ||
                              codec == AV_CODEC_ID_DVB_SUBTITLE;
        if (codec == AV_CODEC_ID_DVD_SUBTITLE) track.kind = PictureKind::vobsub;
        if (codec == AV_CODEC_ID_DVB_SUBTITLE) track.kind = PictureKind::dvb;
        tracks.push_back(track);
    }
    return tracks;
}

// MP4 text tracks have no gaps: the muxer fills them with samples of no text.
bool holds_no_text(const AVPacket* packet, AVCodecID codec) {
    if (packet->size == 0) return true;
    // An MP4 text sample opens with the two-byte length of its text, so two zero bytes mean a
    // blank one.
    return codec == AV_CODEC_ID_MOV_TEXT && packet->size >= 2 && packet->data[0] == 0 && packet->data[1] == 0;
}

struct Timeline {
    std::int64_t start_offset;  // milliseconds before the film's first moment
    bool out_of_range;
};

TimeValue time_value(Timeline& timeline, std::int64_t milliseconds) {
    milliseconds -= timeline.start_offset;
    // Room for a display's delays past the packet's time.
    if (milliseconds < INT32_MIN / 2 || milliseconds > INT32_MAX / 2) timeline.out_of_range = true;
    // out_of_range is not reset during a read, so one bad time turns the later ones to 0 and makes
    // read_cues report the whole file as damaged.
    return timeline.out_of_range ? 0 : static_cast<TimeValue>(milliseconds);
}

void take_text_cue(const Libav& av, const AVPacket* packet, AVRational base, Timeline& timeline, TrackReading& track) {
    std::int64_t at = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    // A packet with neither a presentation nor a decoding time cannot be placed, and is left out.
    if (at == AV_NOPTS_VALUE) return;
    TimeValue start = time_value(timeline, stream_milliseconds(av, at, base));
    // last_open is true only after a cue was pushed, so back() exists. A cue at 1000 without a
    // duration is stored as 1000 to 1000 and gets its end, 3500, when the next begins there; max
    // keeps the end from falling before the start if the next begins earlier.
    if (track.last_open) track.cues.back().end = std::max(track.cues.back().start, start);
    track.last_open = packet->duration <= 0;
    // The end is converted from the sum in stream units, so the roundings of start and duration do
    // not add up.
    TimeValue end = track.last_open ? start : time_value(timeline, stream_milliseconds(av, at + packet->duration, base));
    track.cues.push_back(EventTimes{start, end});
}

void take_picture(const Libav& av, const AVPacket* packet, AVRational base, Timeline& timeline, TrackReading& track) {
    std::int64_t at = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (at == AV_NOPTS_VALUE || packet->data == nullptr) return;
    PicturePacket read = read_picture_packet(track.kind, packet->data, static_cast<std::size_t>(packet->size));
    TimeValue start = time_value(timeline, stream_milliseconds(av, at, base));
    // Capped at a quarter of the range: the latest start plus the longest duration, 1073741823 +
    // 536870911, still fits in 32 bits.
    TimeValue duration = packet->duration > 0 ? static_cast<TimeValue>(std::min<std::int64_t>(
                                                     stream_milliseconds(av, packet->duration, base), INT32_MAX / 4))
                                              : 0;
    take_picture_packet(track.pictures, read, start, duration);
}

void take_packet(const Libav& av, const AVFormatContext* format, const AVPacket* packet, Timeline& timeline,
                 std::vector<TrackReading>& tracks) {
    for (TrackReading& track : tracks) {
        if (track.stream != packet->stream_index || !track.info.readable) continue;
        const AVStream* stream = format->streams[track.stream];
        if (track.info.pictures) take_picture(av, packet, stream->time_base, timeline, track);
        else if (!holds_no_text(packet, stream->codecpar->codec_id)) take_text_cue(av, packet, stream->time_base, timeline, track);
        // A stream has one entry in tracks, so the search ends here, also when the packet held no
        // text.
        return;
    }
}

// All the subtitle tracks are read in one pass: the best is known only once each is counted.
MediaStatus read_cues(const Libav& av, MediaFile& file, std::vector<TrackReading>& tracks) {
    AVFormatContext* format = file.format;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        // Discarding the other streams lets libavformat skip their packets; take_packet would
        // ignore those that still come.
        if (format->streams[i]->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE) format->streams[i]->discard = AVDISCARD_ALL;
    }
    // The film's 0, as for its sound: where its first stream starts, or 0 when a codec's delay puts that before it.
    std::int64_t start = format->start_time != AV_NOPTS_VALUE && format->start_time > 0 ? format->start_time / 1000 : 0;
    // start is in milliseconds, from libavformat's microseconds: 1400000 becomes 1400, and a
    // packet at 5400 then lies at 4000.
    Timeline timeline{start, false};
    AVPacket* packet = av.packet_alloc();
    if (packet == nullptr) return MediaStatus::damaged;
    int result;
    while ((result = av.read_frame(format, packet)) >= 0) {
        take_packet(av, format, packet, timeline, tracks);
        av.packet_unref(packet);
    }
    av.packet_free(&packet);
    // The input's own problem is asked first: a failed read can also end the loop, and would
    // otherwise be reported as damage.
    if (file.input.problem.kind != FileProblemKind::none) return MediaStatus::file_problem;
    // A negative result ends the loop for errors as well as at the end; AVERROR_EOF alone means
    // the file was read through.
    if (result != AVERROR_EOF || timeline.out_of_range) return MediaStatus::damaged;
    finish_track_readings(tracks);
    return MediaStatus::found;
}

// libavformat reads a VobSub index's pictures from the .sub beside it, the name's "idx" made "sub".
bool index_without_sub(const char* name) {
    std::string path = name;
    std::size_t size = path.size();
    // A shorter name has no room for a dot and three letters, and size - 4 would wrap around.
    if (size < 4 || path[size - 4] != '.') return false;
    for (std::size_t i = size - 3; i < size; ++i) path[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(path[i])));
    if (path.compare(size - 3, 3, "idx") != 0) return false;
    // Built from name, not from the copy lowered for the comparison: "Film.IDX" gives "Film.sub".
    path = std::string(name, size - 3) + "sub";
    InputFile sub;
    bool found = open_input_file(path, sub);
    if (found) close_input_file(sub);
    return !found;
}

}  // namespace

SubtitleTrack read_subtitle_track(const char* name, const TrackChoice& choice, int time_limit_ms) {
    SubtitleTrack track{read_with(MediaStatus::found), {}, {}, {}};
    const Libav* av = load_libav();
    if (av == nullptr) {
        track.read = MediaRead{MediaStatus::library_missing, FileProblem(), libavformat_package};
        return track;
    }
    MediaFile file;
    track.read.status = open_media_file(*av, name, MediaOpening{0, time_limit_ms}, file);
    if (track.read.status == MediaStatus::not_video && index_without_sub(name)) {
        track.read.status = MediaStatus::index_without_sub;
    }
    std::vector<TrackReading> readings;
    if (track.read.status == MediaStatus::found) readings = subtitle_tracks(*av, file.format);
    // Without subtitle streams the file is not read through; the empty list goes on to take_chosen
    // with no_subtitle_track.
    if (track.read.status == MediaStatus::found && !readings.empty()) track.read.status = read_cues(*av, file, readings);
    if (track.read.status == MediaStatus::found) track.read.status = take_chosen(readings, choice, MediaStatus::no_subtitle_track, track);
    if (track.read.status == MediaStatus::file_problem) track.read.problem = file.input.problem;
    close_media_file(*av, file);
    // With a status other than found the caller gets no cues, whatever an earlier step left here.
    if (track.read.status != MediaStatus::found) track.cues.clear();
    // Packets come in the file's order, which need not be that of their starts; cues with equal
    // starts keep the file's order.
    std::stable_sort(track.cues.begin(), track.cues.end(),
                     [](const EventTimes& a, const EventTimes& b) { return a.start < b.start; });
    return track;
}
