#include <cstdint>

#include "video/audio_decode.h"
#include "video/media_file_libav.h"
#include "video/resampling_thread.h"

namespace {

const double progress_step = 0.01;

struct AudioDecoding {
    const Libav* av;
    const LibavCodec* codec;
    SampleSink sink;
    DecodeProgress progress;
    const AVStream* stream = nullptr;
    AVCodecContext* decoder = nullptr;
    ResamplingThread resampling;  // started by the first frame
    bool resampling_started = false;
    AVFrame* frame = nullptr;
    std::int64_t origin = 0;    // the film's 0, in the stream's time base
    std::int64_t duration = 0;  // in the stream's time base; 0 when unknown
    double told = -1;
    bool stopped = false;
    bool any_decoded = false;
};

MediaRead read_with(MediaStatus status, const char* package = nullptr) {
    return MediaRead{status, FileProblem(), package};
}

MediaRead load_libraries(AudioDecoding& decoding) {
    decoding.av = load_libav();
    decoding.codec = load_libavcodec();
    if (decoding.av == nullptr) return read_with(MediaStatus::library_missing, libavformat_package);
    if (decoding.codec == nullptr) return read_with(MediaStatus::library_missing, libavcodec_package);
    return read_with(MediaStatus::found);
}

int first_audio_stream(const AVFormatContext* format) {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) return static_cast<int>(i);
    }
    return -1;
}

// The film's 0 is where its first stream starts, as for its subtitles; a start before
// 0 is the codecs' delay, which the decoders leave out.
std::int64_t film_origin(const Libav& av, const AVFormatContext* format, const AVStream* stream) {
    if (format->start_time == AV_NOPTS_VALUE || format->start_time <= 0) return 0;
    return av.rescale_q_rnd(format->start_time, AVRational{1, AV_TIME_BASE}, stream->time_base, AV_ROUND_NEAR_INF);
}

std::int64_t stream_duration(const Libav& av, const AVFormatContext* format, const AVStream* stream) {
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) return stream->duration;
    if (format->duration == AV_NOPTS_VALUE || format->duration <= 0) return 0;
    return av.rescale_q_rnd(format->duration, AVRational{1, AV_TIME_BASE}, stream->time_base, AV_ROUND_NEAR_INF);
}

MediaStatus open_decoder(AudioDecoding& decoding) {
    const LibavCodec& codec = *decoding.codec;
    const AVCodec* found = codec.find_decoder(decoding.stream->codecpar->codec_id);
    if (found == nullptr) return MediaStatus::unknown_format;
    decoding.decoder = codec.alloc_context(found);
    decoding.frame = codec.frame_alloc();
    if (decoding.decoder == nullptr || decoding.frame == nullptr ||
        codec.parameters_to_context(decoding.decoder, decoding.stream->codecpar) < 0) {
        return MediaStatus::damaged;
    }
    // Without it the decoder leaves a frame's time where it was when it drops the
    // codec's delay (Opus's pre-skip, AAC's priming) from its start.
    decoding.decoder->pkt_timebase = decoding.stream->time_base;
    return codec.open(decoding.decoder, found, nullptr) < 0 ? MediaStatus::damaged : MediaStatus::found;
}

bool sound_format(int format, SampleType& type, bool& planar) {
    switch (format) {
        case AV_SAMPLE_FMT_U8: case AV_SAMPLE_FMT_U8P: type = SampleType::u8; break;
        case AV_SAMPLE_FMT_S16: case AV_SAMPLE_FMT_S16P: type = SampleType::s16; break;
        case AV_SAMPLE_FMT_S32: case AV_SAMPLE_FMT_S32P: type = SampleType::s32; break;
        case AV_SAMPLE_FMT_FLT: case AV_SAMPLE_FMT_FLTP: type = SampleType::f32; break;
        case AV_SAMPLE_FMT_DBL: case AV_SAMPLE_FMT_DBLP: type = SampleType::f64; break;
        default: return false;
    }
    planar = format >= AV_SAMPLE_FMT_U8P;
    return true;
}

// Started by the first frame, which tells the layout, format and rate the decoder gives.
bool start_resampling(AudioDecoding& decoding, const AVFrame* frame) {
    SoundFormat format{frame->sample_rate, frame->ch_layout.nb_channels, SampleType::s16, false};
    decoding.resampling_started = sound_format(frame->format, format.type, format.planar) &&
                                  start_resampling_thread(decoding.resampling, format, decoding.sink);
    return decoding.resampling_started;
}

// A frame in another form than the first is passed over, as a damaged one is.
bool same_form(const AudioDecoding& decoding, const AVFrame* frame) {
    const SoundFormat& format = decoding.resampling.resampler.format;
    SampleType type = SampleType::s16;
    bool planar = false;
    return frame->sample_rate == format.rate && frame->ch_layout.nb_channels == format.channels &&
           sound_format(frame->format, type, planar) && type == format.type && planar == format.planar;
}

// Where the frame stands on the film's timeline, in its own samples.
std::int64_t frame_place(const AudioDecoding& decoding, const AVFrame* frame) {
    std::int64_t at = frame->best_effort_timestamp;
    if (at == AV_NOPTS_VALUE) return unknown_place;
    return decoding.av->rescale_q_rnd(at - decoding.origin, decoding.stream->time_base, AVRational{1, frame->sample_rate},
                                      AV_ROUND_NEAR_INF);
}

bool hand_on(AudioDecoding& decoding, const AVFrame* frame) {
    if (!same_form(decoding, frame)) return true;
    decoding.any_decoded = true;
    const void* const* planes = reinterpret_cast<const void* const*>(frame->extended_data);
    if (!resample_beside(decoding.resampling, planes, static_cast<std::size_t>(frame->nb_samples),
                         frame_place(decoding, frame))) {
        decoding.stopped = true;
    }
    return !decoding.stopped;
}

void tell_progress(AudioDecoding& decoding, std::int64_t at) {
    if (decoding.progress.tell == nullptr || decoding.duration <= 0 || at == AV_NOPTS_VALUE) return;
    std::int64_t start = decoding.stream->start_time != AV_NOPTS_VALUE ? decoding.stream->start_time : 0;
    double fraction = static_cast<double>(at - start) / static_cast<double>(decoding.duration);
    fraction = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
    if (fraction < decoding.told + progress_step) return;
    decoding.told = fraction;
    decoding.progress.tell(decoding.progress.context, fraction);
}

// Takes every frame the decoder has ready (each call clears the frame before it
// fills it); false once the sink stops.
bool take_frames(AudioDecoding& decoding) {
    AVFrame* frame = decoding.frame;
    while (decoding.codec->receive_frame(decoding.decoder, frame) >= 0) {
        if (decoding.resampling_started || start_resampling(decoding, frame)) hand_on(decoding, frame);
        tell_progress(decoding, frame->best_effort_timestamp);
        if (decoding.stopped) return false;
    }
    return true;
}

MediaStatus decode_packets(AudioDecoding& decoding, MediaFile& file) {
    const Libav& av = *decoding.av;
    AVPacket* packet = av.packet_alloc();
    if (packet == nullptr) return MediaStatus::damaged;
    int result;
    while ((result = av.read_frame(file.format, packet)) >= 0) {
        // A damaged packet is passed over, as players do.
        if (packet->stream_index == decoding.stream->index) decoding.codec->send_packet(decoding.decoder, packet);
        av.packet_unref(packet);
        if (!take_frames(decoding)) break;
    }
    av.packet_free(&packet);
    if (decoding.stopped) return MediaStatus::stopped;
    if (file.input.problem.kind != FileProblemKind::none) return MediaStatus::file_problem;
    decoding.codec->send_packet(decoding.decoder, nullptr);
    if (!take_frames(decoding)) return MediaStatus::stopped;
    if (decoding.resampling_started && !finish_resampling_thread(decoding.resampling)) return MediaStatus::stopped;
    if (result != AVERROR_EOF || !decoding.any_decoded) return MediaStatus::damaged;
    if (decoding.progress.tell != nullptr && decoding.duration > 0) decoding.progress.tell(decoding.progress.context, 1);
    return MediaStatus::found;
}

MediaStatus decode_file(AudioDecoding& decoding, MediaFile& file) {
    AVFormatContext* format = file.format;
    int index = first_audio_stream(format);
    if (index < 0) return MediaStatus::no_audio_stream;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (static_cast<int>(i) != index) format->streams[i]->discard = AVDISCARD_ALL;
    }
    decoding.stream = format->streams[index];
    decoding.origin = film_origin(*decoding.av, format, decoding.stream);
    decoding.duration = stream_duration(*decoding.av, format, decoding.stream);
    MediaStatus status = open_decoder(decoding);
    return status == MediaStatus::found ? decode_packets(decoding, file) : status;
}

void end_decoding(AudioDecoding& decoding) {
    end_resampling_thread(decoding.resampling);
    if (decoding.frame != nullptr) decoding.codec->frame_free(&decoding.frame);
    if (decoding.decoder != nullptr) decoding.codec->free_context(&decoding.decoder);
}

}  // namespace

MediaRead decode_audio(const char* name, SampleSink sink, DecodeProgress progress, int time_limit_ms) {
    AudioDecoding decoding;
    decoding.sink = sink;
    decoding.progress = progress;
    MediaRead read = load_libraries(decoding);
    if (read.status != MediaStatus::found) return read;
    MediaFile file;
    read.status = open_media_file(*decoding.av, name, MediaOpening{0, time_limit_ms}, file);
    if (read.status == MediaStatus::found) read.status = decode_file(decoding, file);
    if (read.status == MediaStatus::file_problem) read.problem = file.input.problem;
    end_decoding(decoding);
    close_media_file(*decoding.av, file);
    return read;
}
