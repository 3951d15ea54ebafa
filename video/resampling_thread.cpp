/*
 * Queues decoded sound in a ring of slots that one worker thread resamples and feeds to the sink.
 * resample_beside copies frames into the slot at filling, and hand_slot passes it on once full;
 * make_slots takes the oldest handed slot, makes its pieces in order and gives it back empty. The
 * count in handed tells whose each slot is, so samples are copied and made outside the lock. A
 * stop from the sink comes back through stopped to the caller's stop_seen.
 */
#include "video/resampling_thread.h"

namespace {

const std::size_t slot_bytes = 1 << 18;

std::size_t plane_count(const SoundFormat& format) {
    return format.planar ? static_cast<std::size_t>(format.channels) : 1;
}

// False once the sink has stopped.
bool make_piece(ResamplingThread& thread, const void* const* planes, std::size_t frames, std::int64_t at) {
    // A piece with a known place goes through resample_at even when its format needs no
    // conversion.
    if (thread.passing && at == unknown_place) {
        return thread.sink.take(thread.sink.context, static_cast<const std::int16_t*>(planes[0]), frames);
    }
    return resample_at(thread.resampler, planes, frames, at, thread.sink);
}

// False once the sink has stopped.
bool make_slot(ResamplingThread& thread, const SoundSlot& slot) {
    const std::size_t planes = slot.planes.size();
    const void* places[most_sound_channels];
    std::size_t from = 0;
    for (const SoundPiece& piece : slot.pieces) {
        for (std::size_t p = 0; p < planes; ++p) places[p] = slot.planes[p].data() + from * thread.frame_bytes;
        if (!make_piece(thread, places, piece.frames, piece.at)) return false;
        from += piece.frames;
    }
    return true;
}

// Its room kept, for the next frames.
void empty_slot(SoundSlot& slot) {
    for (std::vector<unsigned char>& plane : slot.planes) plane.clear();
    slot.pieces.clear();
    slot.frames = 0;
}

void* make_slots(void* context) {
    ResamplingThread& thread = *static_cast<ResamplingThread*>(context);
    pthread_mutex_lock(&thread.lock);
    for (;;) {
        while (thread.handed == 0 && !thread.ending) pthread_cond_wait(&thread.changed, &thread.lock);
        // Tested after the wait, so an ending thread leaves only when no handed slot remains.
        if (thread.handed == 0) break;
        // The oldest handed slot: with filling 1 and handed 3 it is (1 - 3 + 4) % 4 = 2, and 3 and
        // 0 follow. Adding sound_slots keeps the remainder from going negative.
        SoundSlot& slot = thread.slots[(thread.filling - thread.handed + sound_slots) % sound_slots];
        bool make = !thread.stopped && !thread.dropping;
        pthread_mutex_unlock(&thread.lock);
        // The slot still counts in handed, so the caller can't fill it meanwhile. One not to be
        // made is emptied and counted off all the same, or a waiting caller would not wake.
        bool going = !make || make_slot(thread, slot);
        empty_slot(slot);
        pthread_mutex_lock(&thread.lock);
        // Set under the same lock as the count below, so a caller that sees handed fall sees the
        // stop too.
        if (!going) thread.stopped = true;
        --thread.handed;
        pthread_cond_broadcast(&thread.changed);
    }
    pthread_mutex_unlock(&thread.lock);
    return nullptr;
}

// Hands the slot being filled on, and waits for one to fill next.
void hand_slot(ResamplingThread& thread) {
    pthread_mutex_lock(&thread.lock);
    ++thread.handed;
    // With all four handed, filling comes round to the oldest slot, and the caller waits below
    // until that one is empty.
    thread.filling = (thread.filling + 1) % sound_slots;
    pthread_cond_broadcast(&thread.changed);
    while (thread.handed == sound_slots) pthread_cond_wait(&thread.changed, &thread.lock);
    thread.stop_seen = thread.stopped;
    pthread_mutex_unlock(&thread.lock);
}

void join_thread(ResamplingThread& thread, bool drop) {
    pthread_mutex_lock(&thread.lock);
    thread.ending = true;
    thread.dropping = drop;
    pthread_cond_broadcast(&thread.changed);
    pthread_mutex_unlock(&thread.lock);
    pthread_join(thread.thread, nullptr);
    thread.thread_started = false;
}

}  // namespace

std::size_t sample_bytes(SampleType type) {
    switch (type) {
        case SampleType::u8: return 1;
        case SampleType::s16: return 2;
        case SampleType::s32:
        case SampleType::f32: return 4;
        case SampleType::f64: return 8;
    }
    return 2;
}

bool start_resampling_thread(ResamplingThread& thread, SoundFormat format, SampleSink sink) {
    if (!start_resampler(thread.resampler, format)) return false;
    thread.sink = sink;
    thread.passing = format.rate == speech_sample_rate && format.channels == 1 && format.type == SampleType::s16;
    thread.frame_bytes = sample_bytes(format.type) * (format.planar ? 1 : static_cast<std::size_t>(format.channels));
    // A quarter of a megabyte a slot (a second or so of a film's sound): few hand-overs, and
    // each wakes the other thread.
    std::size_t frame_all_planes = thread.frame_bytes * plane_count(format);
    // Rounded up: six interleaved channels of s16 take 12 bytes a frame, which gives 21846 frames.
    thread.slot_frames = (slot_bytes + frame_all_planes - 1) / frame_all_planes;
    for (SoundSlot& slot : thread.slots) {
        slot.planes.resize(plane_count(format));
        slot.frames = 0;
    }
    // Started last, since the thread reads the fields set above. If it can't start, thread_started
    // stays false and resample_beside makes the frames itself.
    thread.thread_started = pthread_create(&thread.thread, nullptr, make_slots, &thread) == 0;
    return true;
}

bool resample_beside(ResamplingThread& thread, const void* const* planes, std::size_t frames, std::int64_t at) {
    if (thread.stop_seen) return false;
    if (!thread.thread_started) {
        thread.stop_seen = !make_piece(thread, planes, frames, at);
        return !thread.stop_seen;
    }
    SoundSlot& slot = thread.slots[thread.filling];
    const std::size_t bytes = frames * thread.frame_bytes;
    for (std::size_t p = 0; p < slot.planes.size(); ++p) {
        const unsigned char* from = static_cast<const unsigned char*>(planes[p]);
        slot.planes[p].insert(slot.planes[p].end(), from, from + bytes);
    }
    slot.pieces.push_back(SoundPiece{frames, at});
    slot.frames += frames;
    // One call's frames are not split between slots, so a slot may hold more than slot_frames.
    if (slot.frames >= thread.slot_frames) hand_slot(thread);
    return !thread.stop_seen;
}

bool catch_up_resampling_thread(ResamplingThread& thread) {
    if (!thread.thread_started) return !thread.stop_seen;
    if (!thread.slots[thread.filling].pieces.empty()) hand_slot(thread);
    pthread_mutex_lock(&thread.lock);
    while (thread.handed > 0) pthread_cond_wait(&thread.changed, &thread.lock);
    thread.stop_seen = thread.stopped;
    pthread_mutex_unlock(&thread.lock);
    return !thread.stop_seen;
}

bool finish_resampling_thread(ResamplingThread& thread) {
    if (thread.thread_started) {
        if (!thread.slots[thread.filling].pieces.empty()) hand_slot(thread);
        join_thread(thread, false);
        // Read without the lock, as the thread has been joined; the resampler is the caller's
        // again for finish_resampler too.
        thread.stop_seen = thread.stopped;
    }
    if (thread.stop_seen) return false;
    thread.stop_seen = !finish_resampler(thread.resampler, thread.sink);
    return !thread.stop_seen;
}

void end_resampling_thread(ResamplingThread& thread) {
    // finish_resampling_thread leaves thread_started false, so the thread isn't joined twice.
    if (thread.thread_started) join_thread(thread, true);
}
