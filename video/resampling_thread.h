#pragma once
#include <cstddef>
#include <cstdint>
#include <pthread.h>
#include <vector>

#include "video/sound_resampler.h"

// The resampler and the sink it feeds (the speech detector) on a thread of their own,
// beside the decoder: the decoder copies its frames into a slot, and the thread takes
// the slots in turn. Where no thread can be started, the frames are resampled in turn
// on the caller's. Either way the sink gets the same samples, in the same blocks.
//
// Sound already at speech_sample_rate in one channel of 16 bits, its places unknown (the
// samples follow on), is handed on as it is: the resampler would give back the same samples.

struct SoundPiece {
    std::size_t frames;
    std::int64_t at;  // as resample_at takes it
};

struct SoundSlot {
    std::vector<std::vector<unsigned char>> planes;  // as the format has them
    std::vector<SoundPiece> pieces;
    std::size_t frames;
};

// Of one sample of one channel.
std::size_t sample_bytes(SampleType type);

constexpr int sound_slots = 4;

struct ResamplingThread {
    Resampler resampler;
    SampleSink sink{};
    std::size_t frame_bytes = 0;  // of one frame in one plane
    std::size_t slot_frames = 0;  // a slot is handed on once it holds this many
    bool passing = false;         // the frames are the samples the sink takes
    bool thread_started = false;
    pthread_t thread;
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
    SoundSlot slots[sound_slots];
    int filling = 0;          // the slot the caller fills; the thread's are the `handed` before it
    bool stop_seen = false;   // the caller's copy of `stopped`, taken as it hands a slot on; with no thread, the stop itself
    // Under the lock while the thread runs.
    int handed = 0;
    bool stopped = false;     // the sink has said stop: it is called no more
    bool ending = false;      // no more slots will come
    bool dropping = false;    // what is handed is left unmade
};

// False for a format the resampler does not take; then nothing is started. The thread
// must stay where it is until end_resampling_thread.
bool start_resampling_thread(ResamplingThread& thread, SoundFormat format, SampleSink sink);

// As resample_at. False once the sink has stopped, which may be told some frames late.
bool resample_beside(ResamplingThread& thread, const void* const* planes, std::size_t frames, std::int64_t at);

// Makes what is handed and waits for it: until more is handed, the caller may read the
// resampler's place and set it. False once the sink has stopped.
bool catch_up_resampling_thread(ResamplingThread& thread);

// Makes what is handed, then the rest (finish_resampler), and ends the thread. False
// when the sink stopped.
bool finish_resampling_thread(ResamplingThread& thread);

// Ends the thread, leaving what it was handed unmade; after finish_resampling_thread,
// or without it when the decoding fails. Nothing is done for one never started.
void end_resampling_thread(ResamplingThread& thread);
