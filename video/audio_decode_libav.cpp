#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "bytes/processors.h"
#include "video/audio_decode.h"
#include "video/media_file_libav.h"
#include "video/resampling_thread.h"
#include "video/sound_parts_libav.h"

namespace {

const double progress_step = 0.01;
// How long one decoder runs while the machine's idle processors are measured.
const std::chrono::milliseconds idle_measure{150};
// More hold the memory up: each holds a part or two and a copy of the file open.
const int most_decoders = 6;
// A part's length: its sound as it holds it until it is resampled (in one channel, a float a
// sample), and the bounds.
const double part_bytes = 4 << 20;
const double shortest_part_seconds = 5, longest_part_seconds = 60;

struct AudioDecoding {
    const Libav* av;
    const LibavCodec* codec;
    SampleSink sink;
    DecodeProgress progress;
    const char* name;
    int time_limit_ms;
    const AVStream* stream = nullptr;
    AVCodecContext* decoder = nullptr;
    ResamplingThread resampling;  // started by the first frame
    // Where parts may be decoded side by side, the detector on a thread of its own after
    // the resampler's: then neither holds the parts up alone. It takes the 16 kHz samples
    // as they are (the resampler at one rate gives back what it takes).
    ResamplingThread detecting;
    bool detecting_started = false;
    bool resampling_started = false;
    AVFrame* frame = nullptr;
    std::int64_t origin = 0;    // the film's 0, in the stream's time base
    std::int64_t duration = 0;  // in the stream's time base; 0 when unknown
    double told = -1;
    bool stopped = false;
    bool any_decoded = false;
    DecoderShare share;
    std::chrono::steady_clock::time_point started;
    MachineTimes machine;
    bool parts_decided = false;
    bool parts_started = false;
    SoundParts parts;
    std::int64_t cut = INT64_MAX;  // from this time on the frames come from the parts
    // Where the sound the parts handed on ends, once one decoder goes on alone: what it
    // decodes before is passed over. AV_NOPTS_VALUE for none.
    std::int64_t resume = AV_NOPTS_VALUE;
    std::int64_t decoded_end = AV_NOPTS_VALUE;  // of the one decoder's last frame, for a frame without a time
    std::int64_t part_frames = 0;               // handed on from the parts
    std::int64_t resampled_parts = 0;           // of those, the parts resampled by their decoders
    bool parts_ended = false;                   // the parts decoded the film to its end
};

MediaRead read_with(MediaStatus status, const char* package = nullptr) {
    return MediaRead{status, FileProblem(), package};
}

// With both libraries absent, the libavformat package is the one named, as it is tested first.
MediaRead load_libraries(AudioDecoding& decoding) {
    decoding.av = load_libav();
    decoding.codec = load_libavcodec();
    if (decoding.av == nullptr) return read_with(MediaStatus::library_missing, libavformat_package);
    if (decoding.codec == nullptr) return read_with(MediaStatus::library_missing, libavcodec_package);
    return read_with(MediaStatus::found);
}

// The film's 0 is where its first stream starts, as for its subtitles; a start before
// 0 is the codecs' delay, which the decoders leave out.
std::int64_t film_origin(const Libav& av, const AVFormatContext* format, const AVStream* stream) {
    if (format->start_time == AV_NOPTS_VALUE || format->start_time <= 0) return 0;
    return av.rescale_q_rnd(format->start_time, AVRational{1, AV_TIME_BASE}, stream->time_base, AV_ROUND_NEAR_INF);
}

// Prefers the stream's own duration to the container's, which counts microseconds: 2,000,000 of
// them in a time base of 1/48000 become 96,000. Gives 0 when neither is stated, which turns
// progress off.
std::int64_t stream_duration(const Libav& av, const AVFormatContext* format, const AVStream* stream) {
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) return stream->duration;
    if (format->duration == AV_NOPTS_VALUE || format->duration <= 0) return 0;
    return av.rescale_q_rnd(format->duration, AVRational{1, AV_TIME_BASE}, stream->time_base, AV_ROUND_NEAR_INF);
}

MediaStatus open_decoder(AudioDecoding& decoding) {
    decoding.frame = decoding.codec->frame_alloc();
    if (decoding.frame == nullptr) return MediaStatus::damaged;
    return open_audio_decoder(*decoding.codec, decoding.stream, decoding.decoder);
}

// The codecs whose decoders keep nothing from frame to frame beyond a few frames back
// (an overlap, a bit reservoir), so that a decoder started a second before a cut gives
// one decoder's very samples from it on. Not Opus (CELT's energies and the state SILK
// keeps run on for tens of seconds), nor AAC (the noise of its PNS bands and AC-3's
// dither come from a generator seeded once, at the decoder's start).
bool settles_in_frames(AVCodecID codec) {
    switch (codec) {
        case AV_CODEC_ID_MP3: case AV_CODEC_ID_VORBIS: case AV_CODEC_ID_FLAC:
        case AV_CODEC_ID_PCM_U8: case AV_CODEC_ID_PCM_S16LE: case AV_CODEC_ID_PCM_S16BE:
        case AV_CODEC_ID_PCM_S24LE: case AV_CODEC_ID_PCM_S24BE: case AV_CODEC_ID_PCM_S32LE:
        case AV_CODEC_ID_PCM_S32BE: case AV_CODEC_ID_PCM_F32LE: case AV_CODEC_ID_PCM_F32BE:
        case AV_CODEC_ID_PCM_F64LE: case AV_CODEC_ID_PCM_F64BE: return true;
        default: return false;
    }
}

bool detect_beside(void* context, const std::int16_t* samples, std::size_t count) {
    const void* planes[1] = {samples};
    return resample_beside(*static_cast<ResamplingThread*>(context), planes, count, unknown_place);
}

// Where 16 kHz samples go: to the detector's thread where it runs, else to the sink.
SampleSink detector_sink(AudioDecoding& decoding) {
    return decoding.detecting_started ? SampleSink{detect_beside, &decoding.detecting} : decoding.sink;
}

// Started by the first frame, which tells the layout, format and rate the decoder gives.
bool start_resampling(AudioDecoding& decoding, const SoundFrame& frame) {
    SoundFormat format{frame.rate, frame.channels, SampleType::s16, false};
    if (!sound_format(frame.format, format.type, format.planar)) return false;
    if (decoding.share.decoders != 1 && settles_in_frames(decoding.stream->codecpar->codec_id) &&
        usable_processors() > 2) {
        decoding.detecting_started = start_resampling_thread(
            decoding.detecting, SoundFormat{speech_sample_rate, 1, SampleType::s16, false}, decoding.sink);
    }
    decoding.resampling_started = start_resampling_thread(decoding.resampling, format, detector_sink(decoding));
    return decoding.resampling_started;
}

bool hand_on(AudioDecoding& decoding, const SoundFrame& frame) {
    if (!in_format(decoding.resampling.resampler.format, frame)) return true;
    decoding.any_decoded = true;
    const std::int64_t place = sound_place(*decoding.av, decoding.stream->time_base, decoding.origin, frame);
    if (!resample_beside(decoding.resampling, frame.planes, frame.samples, place)) {
        decoding.stopped = true;
    }
    return !decoding.stopped;
}

// at, start_time and duration share the stream's time base. The start is subtracted because
// timestamps need not begin at 0: at 96,000 with a start of 48,000 and a duration of 96,000 gives
// 0.5.
void tell_progress(AudioDecoding& decoding, std::int64_t at) {
    if (decoding.progress.tell == nullptr || decoding.duration <= 0 || at == AV_NOPTS_VALUE) return;
    std::int64_t start = decoding.stream->start_time != AV_NOPTS_VALUE ? decoding.stream->start_time : 0;
    double fraction = static_cast<double>(at - start) / static_cast<double>(decoding.duration);
    fraction = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
    // After a report of 0.25, 0.255 is held back. This also keeps the fractions from going
    // backwards when timestamps do.
    if (fraction < decoding.told + progress_step) return;
    decoding.told = fraction;
    decoding.progress.tell(decoding.progress.context, fraction);
}

// Where the frame's sound ends, in the stream's time base.
std::int64_t frame_end(const AudioDecoding& decoding, std::int64_t at, const SoundFrame& frame) {
    return at + decoding.av->rescale_q_rnd(static_cast<std::int64_t>(frame.samples), AVRational{1, frame.rate},
                                           decoding.stream->time_base, AV_ROUND_NEAR_INF);
}

// The frame from `skip` of its samples on, standing at `at`; `planes` has room for
// most_sound_channels. A format the resampler does not take is left whole: it is passed over.
SoundFrame frame_from(const SoundFrame& frame, std::size_t skip, std::int64_t at, const void** planes) {
    SampleType type = SampleType::s16;
    bool planar = false;
    if (!sound_format(frame.format, type, planar) || frame.channels <= 0 || frame.channels > most_sound_channels) {
        return frame;
    }
    const std::size_t count = planar ? static_cast<std::size_t>(frame.channels) : 1;
    const std::size_t step = sample_bytes(type) * (planar ? 1 : static_cast<std::size_t>(frame.channels));
    for (std::size_t p = 0; p < count; ++p) planes[p] = static_cast<const unsigned char*>(frame.planes[p]) + skip * step;
    return SoundFrame{frame.rate, frame.channels, frame.format, frame.samples - skip, at, planes};
}

// Once one decoder goes on alone after the parts, its frames are matched to them by time:
// what ends by where they stopped is passed over (false), and of a frame across it only
// the rest is handed on. A frame without a time follows on from the one before it.
bool follows_parts(AudioDecoding& decoding, SoundFrame& frame, const void** planes) {
    const std::int64_t at = frame.at != AV_NOPTS_VALUE ? frame.at : decoding.decoded_end;
    if (at == AV_NOPTS_VALUE) return false;
    const std::int64_t end = frame_end(decoding, at, frame), resume = decoding.resume;
    decoding.decoded_end = end;
    if (end <= resume) return false;
    decoding.resume = AV_NOPTS_VALUE;
    // A time base coarser than a sample rounds the times: a tick back still follows on.
    const AVRational base = decoding.stream->time_base;
    const bool coarse = static_cast<std::int64_t>(base.num) * frame.rate > base.den;
    if (resume - at <= (coarse ? 1 : 0)) return true;
    const std::int64_t skip = decoding.av->rescale_q_rnd(resume - at, base, AVRational{1, frame.rate}, AV_ROUND_NEAR_INF);
    if (skip >= static_cast<std::int64_t>(frame.samples)) return false;
    frame = frame_from(frame, static_cast<std::size_t>(skip), resume, planes);
    return true;
}

// False once the sink stops.
bool take_frame(AudioDecoding& decoding, const SoundFrame& decoded) {
    SoundFrame frame = decoded;
    const void* planes[most_sound_channels];
    if (decoding.resume != AV_NOPTS_VALUE && !follows_parts(decoding, frame, planes)) return true;
    if (decoding.resampling_started || start_resampling(decoding, frame)) hand_on(decoding, frame);
    tell_progress(decoding, frame.at);
    return !decoding.stopped;
}

// The processors left idle while one decoder ran, and those it ran on with the resampler and
// the detector (one spare more than half the time counts): the parts take over the decoder's
// and the resampler's work. The detector, on a thread of its own from 3 processors on, takes
// a share of one beside them; with fewer, the caller's thread detects between the parts, and
// one processor stays for it.
int decoders_for_idle(const AudioDecoding& decoding) {
    const double spare = spare_processors(decoding.machine, machine_times());
    const int usable = usable_processors();
    return std::min({static_cast<int>(std::lround(spare)), usable > 2 ? usable : usable - 1, most_decoders});
}

// Of the film's duration, in the stream's time base.
std::int64_t part_length(const AudioDecoding& decoding) {
    double seconds = decoding.share.part_seconds;
    if (seconds <= 0) {
        const double per_second = static_cast<double>(decoding.decoder->sample_rate) * sizeof(float);
        seconds = per_second > 0 ? part_bytes / per_second : shortest_part_seconds;
        seconds = std::clamp(seconds, shortest_part_seconds, longest_part_seconds);
    }
    return decoding.av->rescale_q_rnd(static_cast<std::int64_t>(seconds * 1000), AVRational{1, 1000},
                                      decoding.stream->time_base, AV_ROUND_NEAR_INF);
}

// Once one decoder has run a moment (or at once when the caller said how many): parts
// from a part's length past this frame on, to the end of the film's stated duration.
void decide_parts(AudioDecoding& decoding, const AVFrame* frame) {
    if (decoding.parts_decided) return;
    int decoders = decoding.share.decoders;
    if (decoders == 0) {
        if (std::chrono::steady_clock::now() - decoding.started < idle_measure) return;
        decoders = decoders_for_idle(decoding);
    }
    decoding.parts_decided = true;
    const std::int64_t at = frame->best_effort_timestamp;
    if (decoders < 2 || decoding.duration <= 0 || at == AV_NOPTS_VALUE ||
        !settles_in_frames(decoding.stream->codecpar->codec_id)) {
        return;
    }
    const std::int64_t length = part_length(decoding);
    const std::int64_t start = decoding.stream->start_time != AV_NOPTS_VALUE ? decoding.stream->start_time : 0;
    const std::int64_t first_cut = at + length, end = start + decoding.duration;
    if (length <= 0 || end - first_cut < length) return;
    SoundParts& parts = decoding.parts;
    parts.av = decoding.av;
    parts.codec = decoding.codec;
    parts.name = decoding.name;
    parts.time_limit_ms = decoding.time_limit_ms;
    parts.stream_index = decoding.stream->index;
    parts.first_cut = first_cut;
    parts.origin = decoding.origin;
    parts.length = length;
    parts.count = (end - first_cut + length - 1) / length;
    decoding.parts_started = start_sound_parts(parts, decoders);
    if (decoding.parts_started) decoding.cut = first_cut;
}

// The resampler's place where the parts start, from which they are resampled on: once it has
// made what it was handed.
void start_part_seams(AudioDecoding& decoding, std::int64_t at) {
    PartSeam seam{true, false, at, {}};
    SoundFormat format{};
    if (decoding.resampling_started) {
        if (!catch_up_resampling_thread(decoding.resampling)) decoding.stopped = true;
        seam.usable = !decoding.stopped;
        seam.place = resampler_place(decoding.resampling.resampler);
        format = decoding.resampling.resampler.format;
    }
    start_seams(decoding.parts, seam, format);
}

// The samples of a part its decoder resampled, after those the resampler has made.
void hand_on_resampled(AudioDecoding& decoding, const SoundPart& part) {
    if (!catch_up_resampling_thread(decoding.resampling)) {
        decoding.stopped = true;
        return;
    }
    const std::int16_t* samples = part.samples.data();
    const std::size_t count = part.samples.size();
    if (count > 0) {
        const SampleSink detector = detector_sink(decoding);
        if (!detector.take(detector.context, samples, count)) decoding.stopped = true;
    }
    for (const PartFrame& kept : part.frames) {
        const SoundFrame frame = part_frame(kept);
        if (in_format(decoding.resampling.resampler.format, frame)) decoding.any_decoded = true;
        tell_progress(decoding, frame.at);
    }
    ++decoding.resampled_parts;
}

// Hands on the parts in turn, from the one decoder's first frame past the cut, at `at`: the
// samples their decoders resampled. Where a part was not resampled (it failed, or does not
// join up as one decoder's frames would), the one decoder goes on alone from where the sound
// the parts handed on ends, and its resampler from where they brought it.
void hand_on_parts(AudioDecoding& decoding, std::int64_t at) {
    SoundParts& parts = decoding.parts;
    start_part_seams(decoding, at);
    std::int64_t handed_end = AV_NOPTS_VALUE;
    ResamplerPlace resampled_to{};
    for (std::int64_t index = 0; index < parts.count && !decoding.parts_ended; ++index) {
        const SoundPart& part = wait_sound_part(parts, index);
        if (!part.resampled) break;
        hand_on_resampled(decoding, part);
        if (decoding.stopped) break;
        decoding.part_frames += static_cast<std::int64_t>(part.frames.size());
        if (!part.frames.empty()) {
            const SoundFrame last = part_frame(part.frames.back());
            handed_end = frame_end(decoding, last.at, last);
        }
        resampled_to = part.end;
        decoding.parts_ended = part.ended;
        release_sound_part(parts, index);
    }
    end_sound_parts(parts);
    // Its thread made all it was handed before the parts' samples went on, and has had nothing since.
    if (decoding.resampled_parts > 0) resume_resampler(decoding.resampling.resampler, resampled_to);
    decoding.parts_started = false;
    decoding.cut = INT64_MAX;
    decoding.resume = handed_end;
}

// Takes every frame the decoder has ready (each call clears the frame before it
// fills it); false once the sink stops or the parts have decoded the rest.
bool take_frames(AudioDecoding& decoding) {
    AVFrame* frame = decoding.frame;
    while (decoding.codec->receive_frame(decoding.decoder, frame) >= 0) {
        decide_parts(decoding, frame);
        const std::int64_t at = frame->best_effort_timestamp;
        if (at != AV_NOPTS_VALUE && at >= decoding.cut) {
            hand_on_parts(decoding, at);
            if (decoding.stopped || decoding.parts_ended) return false;
        }
        if (!take_frame(decoding, frame_view(frame))) return false;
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
    if (!decoding.parts_ended) {
        if (file.input.problem.kind != FileProblemKind::none) return MediaStatus::file_problem;
        decoding.codec->send_packet(decoding.decoder, nullptr);
        if (!take_frames(decoding) && decoding.stopped) return MediaStatus::stopped;
    }
    if (decoding.resampling_started && !finish_resampling_thread(decoding.resampling)) return MediaStatus::stopped;
    if (decoding.detecting_started && !finish_resampling_thread(decoding.detecting)) return MediaStatus::stopped;
    // The parts read to the end of the file themselves.
    if ((result != AVERROR_EOF && !decoding.parts_ended) || !decoding.any_decoded) return MediaStatus::damaged;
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
    decoding.started = std::chrono::steady_clock::now();
    decoding.machine = machine_times();
    MediaStatus status = open_decoder(decoding);
    return status == MediaStatus::found ? decode_packets(decoding, file) : status;
}

void end_decoding(AudioDecoding& decoding) {
    if (decoding.parts_started) end_sound_parts(decoding.parts);
    end_resampling_thread(decoding.resampling);
    end_resampling_thread(decoding.detecting);
    if (decoding.frame != nullptr) decoding.codec->frame_free(&decoding.frame);
    if (decoding.decoder != nullptr) decoding.codec->free_context(&decoding.decoder);
}

}  // namespace

MediaRead decode_audio(const char* name, SampleSink sink, DecodeProgress progress, int time_limit_ms,
                       DecoderShare share) {
    AudioDecoding decoding;
    decoding.sink = sink;
    decoding.progress = progress;
    decoding.name = name;
    decoding.time_limit_ms = time_limit_ms;
    decoding.share = share;
    MediaRead read = load_libraries(decoding);
    if (read.status != MediaStatus::found) return read;
    MediaFile file;
    read.status = open_media_file(*decoding.av, name, MediaOpening{0, time_limit_ms}, file);
    if (read.status == MediaStatus::found) read.status = decode_file(decoding, file);
    if (read.status == MediaStatus::file_problem) read.problem = file.input.problem;
    read.part_frames = decoding.part_frames;
    read.resampled_parts = decoding.resampled_parts;
    end_decoding(decoding);
    close_media_file(*decoding.av, file);
    return read;
}
