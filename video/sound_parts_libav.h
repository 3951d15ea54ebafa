#pragma once
#include <pthread.h>

#include <cstdint>
#include <vector>

#include "video/libav_library.h"
#include "video/media_read.h"
#include "video/sound_resampler.h"

// A film's sound decoded in parts side by side, each part by a decoder of its own on its
// own copy of the file. A decoder starts a little before its part's cut and throws away
// what it decodes before it, so that the state it carries from frame to frame has settled
// by then (an MDCT's overlap, an MP3's bit reservoir): from the cut on its frames are those
// one decoder from the film's start gives, for the codecs whose decoders keep no state for
// longer. A part holds the frames whose times lie from its cut to the next one.
//
// Its decoder resamples it too, once the place the sound before it comes to is known (its
// seam): a resampler started there makes exactly the samples one resampler fed the film
// throughout makes. A part knows the place after it before it resamples, from its frames'
// places alone, and tells the next one. A part not resampled (it failed, does not start on
// the frame the one before ended on, or the sound before the parts is in no form the
// resampler takes) ends the parts: one decoder goes on from there.

// A decoded frame as the resampler takes it.
struct SoundFrame {
    int rate;
    int channels;
    int format;  // libavutil's AVSampleFormat
    std::size_t samples;
    std::int64_t at;  // the frame's time, AV_NOPTS_VALUE for none
    const void* const* planes;
};

SoundFrame frame_view(const AVFrame* frame);

// A frame a part holds, brought to one channel as it was decoded (while it was at hand): its
// samples in the part's `mono` from `offset` on, none for a format the resampler does not take.
struct PartFrame {
    int rate;
    int channels;
    int format;
    std::size_t samples;
    std::int64_t at;
    std::size_t offset;
};

struct SoundPart {
    std::vector<PartFrame> frames;
    std::vector<float> mono;              // let go of once resampled
    std::vector<std::int16_t> samples;    // resampled, when `resampled`
    bool resampled = false;
    ResamplerPlace end{};                 // the resampler's place after it, when resampled
    std::int64_t first = AV_NOPTS_VALUE;  // the time of the first frame from the cut on, kept or not
    std::int64_t next = AV_NOPTS_VALUE;   // of the first frame past the part; none at the end
    bool ended = false;   // decoded to the end of the file
    bool failed = false;  // its frames may not be one decoder's: the times went back or lack, the seek fell short
    bool done = false;
};

// Where the sound before a part has brought the resampler, and the time of the frame that
// follows on there.
struct PartSeam {
    bool known = false;
    bool usable = false;  // else the part is not resampled, and the parts end there
    std::int64_t first = AV_NOPTS_VALUE;
    ResamplerPlace place{};
};

struct SoundParts {
    const Libav* av;
    const LibavCodec* codec;
    const char* name;
    int time_limit_ms;
    int stream_index;
    std::int64_t first_cut;  // in the stream's time base, as its frames' times
    std::int64_t length;
    std::int64_t count;      // the last part runs on to the end
    std::int64_t origin;     // the film's 0, as the stream's times count
    SoundFormat format{};    // the caller's resampler's, set with the first seam
    std::vector<pthread_t> threads;
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
    // Under the lock.
    std::vector<SoundPart> parts;
    std::int64_t next_part = 0;  // the next one a decoder takes
    std::int64_t taken = 0;      // parts the caller is done with
    std::vector<PartSeam> seams;  // one a part, and one after the last
    bool stopping = false;
};

// Where the frame stands on the film's timeline, in its own samples, as resample_at takes it.
std::int64_t sound_place(const Libav& av, AVRational time_base, std::int64_t origin, const SoundFrame& frame);

// A frame in another form than the resampler's is passed over, as a damaged one is.
bool in_format(const SoundFormat& format, const SoundFrame& frame);

int first_audio_stream(const AVFormatContext* format);

// False for a sample format the resampler does not take.
bool sound_format(int format, SampleType& type, bool& planar);

// The stream's decoder, opened; damaged or unknown_format when it cannot be.
MediaStatus open_audio_decoder(const LibavCodec& codec, const AVStream* stream, AVCodecContext*& decoder);

// Starts `decoders` threads (fewer when the system refuses some) for the parts whose
// settings the caller has filled in. At most one part more than the threads is held
// decoded at once, so memory stays the same however long the film. False when no
// thread started; then there is nothing to end.
bool start_sound_parts(SoundParts& parts, int decoders);

// The frame's form and time, without its samples.
SoundFrame part_frame(const PartFrame& frame);

// The first part's seam, from the caller's resampler in `format` (usable false when there is
// none): the parts are resampled from there on.
void start_seams(SoundParts& parts, const PartSeam& seam, SoundFormat format);

// Waits for part `index`, the one after the last released.
const SoundPart& wait_sound_part(SoundParts& parts, std::int64_t index);

// Frees the part's sound, making room for the next one.
void release_sound_part(SoundParts& parts, std::int64_t index);

// Stops the decoders, waits for them, and frees what they decoded.
void end_sound_parts(SoundParts& parts);
