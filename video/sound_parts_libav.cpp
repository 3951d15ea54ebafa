/*
 * Each thread loops over three steps: it takes the next part's index, decodes the frames between
 * that part's cuts, and resamples them once the part before has passed on its seam. Parts are
 * decoded at the same time, but the seams run through them in order, from the one start_seams
 * gives to the one after the last part. One lock and one condition guard the parts, the seams and
 * the counters shared with the caller. The caller starts the threads, gives the first seam, then
 * waits for and releases the parts in order, and at last ends them. A failed part still gets a
 * seam told after it and is still marked done, so nobody waits for it in vain.
 */
#include "video/sound_parts_libav.h"

#include "video/media_file_libav.h"
#include "video/resampling_thread.h"

namespace {

// The decoders of the codecs decoded in parts settle within a frame or two (an MDCT's
// overlap, MP3's bit reservoir); a second before the cut is plenty, and the seek may land
// earlier still, at the key point before it.
const double preroll_seconds = 1.0;
// Less than this before the cut, and the seek is tried again from further back.
const double least_preroll_seconds = 0.25;

// One thread's own decoding state, used for one part after another. `stream` points into `file`,
// so it is good only while the file is open.
struct PartDecoder {
    const Libav* av;
    const LibavCodec* codec;
    MediaFile file;
    const AVStream* stream = nullptr;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
};

// `done` covers a failed part too, with `failed` set in it; `too_late` alone asks for another try
// from further back.
enum class PartReading { done, too_late };

// Goes by whole milliseconds: 0.25 s is 250 ms, which in a time base of 1/48000 makes 12000 ticks.
std::int64_t stream_ticks(const Libav& av, const AVStream* stream, double seconds) {
    return av.rescale_q_rnd(static_cast<std::int64_t>(seconds * 1000), AVRational{1, 1000}, stream->time_base,
                            AV_ROUND_UP);
}

// On false, whatever was opened by then stays in `decoder` for close_part_decoder, which copes
// with a half-opened one.
bool open_part_decoder(PartDecoder& decoder, const SoundParts& parts) {
    if (open_media_file(*decoder.av, parts.name, MediaOpening{0, parts.time_limit_ms}, decoder.file) !=
        MediaStatus::found) {
        return false;
    }
    AVFormatContext* format = decoder.file.format;
    // The cuts are in the time base of the caller's stream, so this copy of the file must show the
    // same stream as its first sound.
    if (first_audio_stream(format) != parts.stream_index) return false;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        // The demuxer then drops the other streams' packets itself, pictures among them.
        if (static_cast<int>(i) != parts.stream_index) format->streams[i]->discard = AVDISCARD_ALL;
    }
    decoder.stream = format->streams[parts.stream_index];
    decoder.packet = decoder.av->packet_alloc();
    decoder.frame = decoder.codec->frame_alloc();
    return decoder.packet != nullptr && decoder.frame != nullptr;
}

void close_part_decoder(PartDecoder& decoder) {
    if (decoder.decoder != nullptr) decoder.codec->free_context(&decoder.decoder);
    if (decoder.frame != nullptr) decoder.codec->frame_free(&decoder.frame);
    if (decoder.packet != nullptr) decoder.av->packet_free(&decoder.packet);
    close_media_file(*decoder.av, decoder.file);
}

void free_sound(SoundPart& part) {
    // New vectors, not clear(), which would keep the memory. The part's flags and times stay as
    // they are.
    part.frames = std::vector<PartFrame>();
    part.mono = std::vector<float>();
    part.samples = std::vector<std::int16_t>();
}

// In one channel, as the resampler takes it in: half a stereo frame's bytes, and the
// decoder's buffers go back to it at once, for the next frames.
void keep_frame(SoundPart& part, const AVFrame* frame) {
    // The offset is where `mono` ends now, so the frames' samples lie back to back.
    PartFrame kept{frame->sample_rate, frame->ch_layout.nb_channels, frame->format,
                   static_cast<std::size_t>(frame->nb_samples), frame->best_effort_timestamp, part.mono.size()};
    // The s16 and false only fill the places; sound_format sets both on the next line.
    SoundFormat format{kept.rate, kept.channels, SampleType::s16, false};
    if (sound_format(frame->format, format.type, format.planar) && kept.channels > 0 &&
        kept.channels <= most_sound_channels) {
        part.mono.resize(kept.offset + kept.samples);
        mono_of(format, reinterpret_cast<const void* const*>(frame->extended_data), kept.samples,
                part.mono.data() + kept.offset);
    }
    // Kept even when no samples were: in_format passes it over later.
    part.frames.push_back(kept);
}

// Where a frame falls: before the cut (thrown away), in the part, or past it (the part is
// done). False when the part fails, or when the first frame shows the seek fell short.
struct PartBounds {
    // A frame at `cut` is in the part, one at `end` is not. `last` is without a time until the
    // first frame comes, which is how place_frame knows that one.
    std::int64_t cut, end, latest_start;
    std::int64_t last = AV_NOPTS_VALUE;
    bool too_late = false;
};

// False ends the reading, and the reason is left behind: `failed`, `too_late` or the part's
// `next`.
bool place_frame(PartBounds& bounds, const AVFrame* frame, SoundPart& part) {
    const std::int64_t at = frame->best_effort_timestamp;
    // Times must rise from frame to frame; the same time twice fails the part as well.
    if (at == AV_NOPTS_VALUE || (bounds.last != AV_NOPTS_VALUE && at <= bounds.last)) {
        part.failed = true;
        return false;
    }
    // With the cut at 480000 and 12000 ticks of least preroll, a first frame at 470000 is past
    // 468000: the decoder would have too little to settle on.
    if (bounds.last == AV_NOPTS_VALUE && at > bounds.latest_start) {
        bounds.too_late = true;
        return false;
    }
    bounds.last = at;
    // A frame that begins before the cut and runs over it goes to the part before, whole.
    if (at < bounds.cut) return true;
    // Set before the test for the end: when a gap covers the whole part, `first` and `next` are
    // the same frame, and resample_part hands the seam on unchanged.
    if (part.first == AV_NOPTS_VALUE) part.first = at;
    if (at >= bounds.end) {
        part.next = at;
        return false;
    }
    keep_frame(part, frame);
    return true;
}

bool take_part_frames(PartDecoder& decoder, PartBounds& bounds, SoundPart& part) {
    // Any negative result ends the loop, be it a call for more input, the end or an error, and the
    // reading goes on with the next packet.
    while (decoder.codec->receive_frame(decoder.decoder, decoder.frame) >= 0) {
        if (!place_frame(bounds, decoder.frame, part)) return false;
    }
    return true;
}

PartReading read_part(PartDecoder& decoder, PartBounds& bounds, std::int64_t from, SoundPart& part) {
    const Libav& av = *decoder.av;
    // A new decoder for each part and each try, so no state from the last place read gets into
    // this one.
    if (decoder.decoder != nullptr) decoder.codec->free_context(&decoder.decoder);
    // Stream -1 makes the seek count in AV_TIME_BASE units. Rounded down, the target cannot slip
    // later than asked.
    std::int64_t target = av.rescale_q_rnd(from, decoder.stream->time_base, AVRational{1, AV_TIME_BASE}, AV_ROUND_DOWN);
    if (open_audio_decoder(*decoder.codec, decoder.stream, decoder.decoder) != MediaStatus::found ||
        av.seek_frame(decoder.file.format, -1, target, AVSEEK_FLAG_BACKWARD) < 0) {
        part.failed = true;
        return PartReading::done;
    }
    int result;
    bool going = true;
    while (going && (result = av.read_frame(decoder.file.format, decoder.packet)) >= 0) {
        if (decoder.packet->stream_index == decoder.stream->index) {
            decoder.codec->send_packet(decoder.decoder, decoder.packet);
        }
        av.packet_unref(decoder.packet);
        going = take_part_frames(decoder, bounds, part);
    }
    if (bounds.too_late) return PartReading::too_late;
    if (!going) return PartReading::done;
    // Only an end of file with no problem noted on the input is the sound's real end; otherwise a
    // part cut short would pass for a whole one.
    if (result != AVERROR_EOF || decoder.file.input.problem.kind != FileProblemKind::none) {
        part.failed = true;
        return PartReading::done;
    }
    // A null packet makes the decoder give out the frames it still holds.
    decoder.codec->send_packet(decoder.decoder, nullptr);
    going = take_part_frames(decoder, bounds, part);
    if (bounds.too_late) return PartReading::too_late;
    // Still going after the last frame means none lay past the part, so `next` has no time.
    part.ended = going;
    return PartReading::done;
}

void decode_part(PartDecoder& decoder, const SoundParts& parts, std::int64_t index, SoundPart& part) {
    const std::int64_t cut = parts.first_cut + index * parts.length;
    // The last part has no cut after it, so it takes every frame to the end of the file.
    const std::int64_t end = index + 1 < parts.count ? cut + parts.length : INT64_MAX;
    const std::int64_t least = stream_ticks(*decoder.av, decoder.stream, least_preroll_seconds);
    std::int64_t preroll = stream_ticks(*decoder.av, decoder.stream, preroll_seconds);
    // Room for the part's sound from the start: grown bit by bit, it would be copied and held twice over.
    const int rate = decoder.stream->codecpar->sample_rate;
    // The part's length in samples and a tenth of a second over: 20 s at 48 kHz make 960000 +
    // 4800. It is only a reserve; the last part may outgrow it.
    const std::int64_t room = rate > 0 ? decoder.av->rescale_q_rnd(parts.length, decoder.stream->time_base,
                                                                   AVRational{1, rate}, AV_ROUND_UP) + rate / 10
                                       : 0;
    for (;;) {
        // Inside the loop, since a new try starts from an empty part that has lost its room.
        part.mono.reserve(static_cast<std::size_t>(room));
        PartBounds bounds{cut, end, cut - least};
        if (read_part(decoder, bounds, cut - preroll, part) == PartReading::done) return;
        part = SoundPart{};
        // Even from the film's start the seek fell short: its times do not say where its sound is.
        const std::int64_t start = decoder.stream->start_time != AV_NOPTS_VALUE ? decoder.stream->start_time : 0;
        // With the cut at 10 s and a start of 0, the tries go from 9 s, 6 s and -6 s; if the last
        // falls short too, the part fails.
        if (cut - preroll <= start) {
            part.failed = true;
            return;
        }
        preroll *= 4;
    }
}

// The sink for a part's resampler: `context` is the vector to add to, and true keeps the samples
// coming.
bool keep_samples(void* context, const std::int16_t* samples, std::size_t count) {
    std::vector<std::int16_t>& kept = *static_cast<std::vector<std::int16_t>*>(context);
    kept.insert(kept.end(), samples, samples + count);
    return true;
}

void tell_seam(SoundParts& parts, std::int64_t index, const PartSeam& seam) {
    pthread_mutex_lock(&parts.lock);
    parts.seams[static_cast<std::size_t>(index)] = seam;
    // Broadcast, not signal: threads waiting for a seam or for room and the caller waiting for a
    // part share this condition, and a signal could wake the wrong one.
    pthread_cond_broadcast(&parts.changed);
    pthread_mutex_unlock(&parts.lock);
}

// Once the part's seam is known: the next one told, then the part resampled. Where the seam
// is not usable or the part does not start on the frame it expects, neither is.
void resample_part(SoundParts& parts, const AVStream* stream, std::int64_t index, SoundPart& part) {
    pthread_mutex_lock(&parts.lock);
    // When stopping, the seam may still be unknown; it is then not usable either, and the part
    // goes without resampling.
    while (!parts.stopping && !parts.seams[static_cast<std::size_t>(index)].known) {
        pthread_cond_wait(&parts.changed, &parts.lock);
    }
    const PartSeam seam = parts.seams[static_cast<std::size_t>(index)];
    // start_seams sets the format together with the first seam, so once any seam is known the
    // format is too.
    const SoundFormat format = parts.format;
    pthread_mutex_unlock(&parts.lock);
    PartSeam next{true, false, part.next, seam.place};
    Resampler resampler;
    // A failed part stops the test here, which matters when the file did not open: `stream` may
    // then be null, and the loops below read it.
    if (seam.usable && !part.failed && part.first == seam.first && start_resampler(resampler, format)) {
        for (const PartFrame& kept : part.frames) {
            const SoundFrame frame = part_frame(kept);
            if (!in_format(format, frame)) continue;
            // This pass only moves the place along and makes no output, so the next part's thread
            // need not wait for the resampling below.
            follow_mono(resampler, next.place, part.mono.data() + kept.offset, frame.samples,
                        sound_place(*parts.av, stream->time_base, parts.origin, frame));
        }
        next.usable = true;
    }
    // Told even when not usable, as the next part's thread waits for it; the parts after it then
    // go without resampling in turn.
    tell_seam(parts, index + 1, next);
    if (!next.usable) return;
    // start_resampler began at silence; this puts the resampler where the sound before the part
    // left it. The frames passed over below must be those passed over above, or it would end
    // elsewhere than the place told.
    resume_resampler(resampler, seam.place);
    part.samples.reserve(part.mono.size() * static_cast<std::size_t>(resampler.up) / static_cast<std::size_t>(resampler.down) + 64);
    for (const PartFrame& kept : part.frames) {
        const SoundFrame frame = part_frame(kept);
        if (!in_format(format, frame)) continue;
        resample_mono_at(resampler, part.mono.data() + kept.offset, frame.samples,
                         sound_place(*parts.av, stream->time_base, parts.origin, frame),
                         SampleSink{keep_samples, &part.samples});
    }
    // Moved only now: tell_seam had to copy it first.
    part.end = std::move(next.place);
    part.resampled = true;
    part.mono = std::vector<float>();
}

// The next part to decode, once it is no more than a part ahead of the threads; -1 to stop.
std::int64_t next_part(SoundParts& parts) {
    pthread_mutex_lock(&parts.lock);
    // With 4 threads, parts 0 to 4 are handed out at once, and part 5 waits until part 0 is
    // released.
    const std::int64_t ahead = static_cast<std::int64_t>(parts.threads.size()) + 1;
    while (!parts.stopping && parts.next_part < parts.count && parts.next_part >= parts.taken + ahead) {
        pthread_cond_wait(&parts.changed, &parts.lock);
    }
    // Handed out in order, so a thread waiting for a seam waits on a part some thread has already
    // taken, and the row cannot lock up.
    std::int64_t index = parts.stopping || parts.next_part >= parts.count ? -1 : parts.next_part++;
    pthread_mutex_unlock(&parts.lock);
    return index;
}

void* decode_parts(void* context) {
    SoundParts& parts = *static_cast<SoundParts*>(context);
    PartDecoder decoder{parts.av, parts.codec, MediaFile()};
    const bool opened = open_part_decoder(decoder, parts);
    for (std::int64_t index; (index = next_part(parts)) >= 0;) {
        SoundPart part;
        if (opened) {
            decode_part(decoder, parts, index, part);
        } else {
            // Without a decoder the thread still takes its parts and fails them, or the caller
            // would wait for them for ever.
            part.failed = true;
        }
        resample_part(parts, decoder.stream, index, part);
        part.done = true;
        pthread_mutex_lock(&parts.lock);
        // Moved in under the lock with `done` already set, so the caller sees the part whole or
        // not at all.
        parts.parts[static_cast<std::size_t>(index)] = std::move(part);
        pthread_cond_broadcast(&parts.changed);
        pthread_mutex_unlock(&parts.lock);
    }
    close_part_decoder(decoder);
    return nullptr;
}

}  // namespace

int first_audio_stream(const AVFormatContext* format) {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) return static_cast<int>(i);
    }
    return -1;
}

// On false, `type` and `planar` are left as they were.
bool sound_format(int format, SampleType& type, bool& planar) {
    switch (format) {
        case AV_SAMPLE_FMT_U8: case AV_SAMPLE_FMT_U8P: type = SampleType::u8; break;
        case AV_SAMPLE_FMT_S16: case AV_SAMPLE_FMT_S16P: type = SampleType::s16; break;
        case AV_SAMPLE_FMT_S32: case AV_SAMPLE_FMT_S32P: type = SampleType::s32; break;
        case AV_SAMPLE_FMT_FLT: case AV_SAMPLE_FMT_FLTP: type = SampleType::f32; break;
        case AV_SAMPLE_FMT_DBL: case AV_SAMPLE_FMT_DBLP: type = SampleType::f64; break;
        default: return false;
    }
    // libavutil numbers the packed forms of these five types first and their planar forms after
    // them, from U8P on.
    planar = format >= AV_SAMPLE_FMT_U8P;
    return true;
}

std::int64_t sound_place(const Libav& av, AVRational time_base, std::int64_t origin, const SoundFrame& frame) {
    // Tested before the subtraction, which would turn the mark for no time into an ordinary
    // number.
    if (frame.at == AV_NOPTS_VALUE) return unknown_place;
    // In a time base of 1/1000 with origin 500, a frame at 1520 stands at 1020 ms, sample 48960 at
    // 48 kHz. The rate must be above 0; resample_part sees to that by asking in_format first.
    return av.rescale_q_rnd(frame.at - origin, time_base, AVRational{1, frame.rate}, AV_ROUND_NEAR_INF);
}

bool in_format(const SoundFormat& format, const SoundFrame& frame) {
    SampleType type = SampleType::s16;
    bool planar = false;
    return frame.rate == format.rate && frame.channels == format.channels && sound_format(frame.format, type, planar) &&
           type == format.type && planar == format.planar;
}

// The planes are borrowed: the view holds only as long as the frame keeps its buffers.
SoundFrame frame_view(const AVFrame* frame) {
    return SoundFrame{frame->sample_rate, frame->ch_layout.nb_channels, frame->format,
                      static_cast<std::size_t>(frame->nb_samples), frame->best_effort_timestamp,
                      reinterpret_cast<const void* const*>(frame->extended_data)};
}

SoundFrame part_frame(const PartFrame& frame) {
    return SoundFrame{frame.rate, frame.channels, frame.format, frame.samples, frame.at, nullptr};
}

// Overwrites `decoder` without freeing what it held, and may leave a context in it on failure:
// freeing is the caller's part both before and after.
MediaStatus open_audio_decoder(const LibavCodec& codec, const AVStream* stream, AVCodecContext*& decoder) {
    const AVCodec* found = codec.find_decoder(stream->codecpar->codec_id);
    if (found == nullptr) return MediaStatus::unknown_format;
    decoder = codec.alloc_context(found);
    if (decoder == nullptr || codec.parameters_to_context(decoder, stream->codecpar) < 0) return MediaStatus::damaged;
    // Without it the decoder leaves a frame's time where it was when it drops the
    // codec's delay (Opus's pre-skip, AAC's priming) from its start.
    decoder->pkt_timebase = stream->time_base;
    return codec.open(decoder, found, nullptr) < 0 ? MediaStatus::damaged : MediaStatus::found;
}

bool start_sound_parts(SoundParts& parts, int decoders) {
    parts.parts.assign(static_cast<std::size_t>(parts.count), SoundPart{});
    // Sized once, before any thread runs, so references to parts stay good. The seam past the last
    // part gives resample_part a place to tell it without a special case.
    parts.seams.assign(static_cast<std::size_t>(parts.count) + 1, PartSeam{});
    // Every thread is counted in before any runs: next_part reads how many there are.
    pthread_mutex_lock(&parts.lock);
    for (int i = 0; i < decoders; ++i) {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, decode_parts, &parts) == 0) parts.threads.push_back(thread);
    }
    pthread_mutex_unlock(&parts.lock);
    return !parts.threads.empty();
}

// To be called after start_sound_parts, which wipes the seams. Even a seam that is not usable must
// be given, or the threads would wait on.
void start_seams(SoundParts& parts, const PartSeam& seam, SoundFormat format) {
    pthread_mutex_lock(&parts.lock);
    parts.format = format;
    parts.seams[0] = seam;
    pthread_cond_broadcast(&parts.changed);
    pthread_mutex_unlock(&parts.lock);
}

// Needs the first seam given and the parts before `index` released, or its thread may never get to
// it. The reference is read without the lock: a thread does not touch a part again once it is
// done.
const SoundPart& wait_sound_part(SoundParts& parts, std::int64_t index) {
    pthread_mutex_lock(&parts.lock);
    while (!parts.parts[static_cast<std::size_t>(index)].done) pthread_cond_wait(&parts.changed, &parts.lock);
    pthread_mutex_unlock(&parts.lock);
    return parts.parts[static_cast<std::size_t>(index)];
}

void release_sound_part(SoundParts& parts, std::int64_t index) {
    free_sound(parts.parts[static_cast<std::size_t>(index)]);
    pthread_mutex_lock(&parts.lock);
    // Moves the limit next_part waits on, so a thread may take one part more.
    parts.taken = index + 1;
    pthread_cond_broadcast(&parts.changed);
    pthread_mutex_unlock(&parts.lock);
}

void end_sound_parts(SoundParts& parts) {
    pthread_mutex_lock(&parts.lock);
    // Ends both waits in the threads. A part being decoded is still decoded to its end, so the
    // joins can take that long.
    parts.stopping = true;
    pthread_cond_broadcast(&parts.changed);
    pthread_mutex_unlock(&parts.lock);
    for (pthread_t thread : parts.threads) pthread_join(thread, nullptr);
    parts.threads.clear();
    // After the joins, since until then a thread may still move a part in.
    for (SoundPart& part : parts.parts) free_sound(part);
}
