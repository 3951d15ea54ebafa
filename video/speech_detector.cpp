/*
 * Cuts a stream of samples into frames of fixed length, asks the WebRTC detector about each and
 * passes the decisions to a span builder. Call start_speech_detector first, feed the sink, then
 * call finish_speech_detector, which is needed after a failure too because it frees the handle.
 * The status is shared by all steps: once it is not found, no more samples are taken and no spans
 * are returned.
 */
#include "video/speech_detector.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

bool detect_frame(SpeechDetector& detector, const std::int16_t* frame) {
    int decision = detector.vad->process(detector.handle, speech_sample_rate, frame,
                                         static_cast<std::size_t>(detector.frame_samples));
    // Negative is the library's error; 1 is speech and 0 is not.
    if (decision < 0) {
        detector.status = SpeechStatus::failed;
        return false;
    }
    add_frame_decision(detector.builder, decision == 1);
    return true;
}

bool take_samples(void* context, const std::int16_t* samples, std::size_t count) {
    SpeechDetector& detector = *static_cast<SpeechDetector*>(context);
    if (detector.status != SpeechStatus::found) return false;
    const std::size_t frame = static_cast<std::size_t>(detector.frame_samples);
    // Fills up the frame the last block left open. With 160-sample frames and 100 held, the first
    // 60 samples complete it.
    if (detector.held > 0) {
        std::size_t taken = std::min(count, frame - static_cast<std::size_t>(detector.held));
        std::memcpy(detector.frame + detector.held, samples, taken * sizeof *samples);
        detector.held += static_cast<int>(taken);
        samples += taken;
        count -= taken;
        if (static_cast<std::size_t>(detector.held) < frame) return true;
        detector.held = 0;
        if (!detect_frame(detector, detector.frame)) return false;
    }
    for (; count >= frame; samples += frame, count -= frame) {
        if (!detect_frame(detector, samples)) return false;
    }
    // Fewer than one frame remain here, so they fit the buffer and wait for the next block.
    std::memcpy(detector.frame, samples, count * sizeof *samples);
    detector.held = static_cast<int>(count);
    return true;
}

void free_handle(SpeechDetector& detector) {
    if (detector.handle != nullptr) detector.vad->free(detector.handle);
    detector.handle = nullptr;
}

}  // namespace

SpeechStatus start_speech_detector(SpeechDetector& detector, SpeechSettings settings) {
    detector.vad = load_webrtc_vad();
    detector.handle = nullptr;
    // 16 samples per millisecond: 10 ms frames are 160 samples.
    detector.frame_samples = speech_sample_rate / 1000 * settings.spans.frame_ms;
    detector.held = 0;
    detector.builder = start_spans(settings.spans);
    detector.status = SpeechStatus::found;
    if (detector.vad == nullptr) return detector.status = SpeechStatus::library_missing;
    detector.handle = detector.vad->create();
    // The order matters: the handle must exist before init, and init comes before set_mode. The
    // size check keeps a held frame within detector.frame.
    bool ready = detector.handle != nullptr && detector.vad->init(detector.handle) == 0 &&
                 detector.vad->set_mode(detector.handle, settings.mode) == 0 &&
                 detector.frame_samples > 0 && detector.frame_samples <= most_frame_samples;
    if (!ready) detector.status = SpeechStatus::failed;
    return detector.status;
}

SampleSink speech_sink(SpeechDetector& detector) {
    // The sink keeps a pointer, so the detector must stay in place while it is used.
    return SampleSink{take_samples, &detector};
}

SpeechSpans finish_speech_detector(SpeechDetector& detector) {
    free_handle(detector);
    if (detector.status != SpeechStatus::found) return SpeechSpans{detector.status, {}};
    finish_spans(detector.builder);
    return SpeechSpans{SpeechStatus::found, std::move(detector.builder.spans)};
}
