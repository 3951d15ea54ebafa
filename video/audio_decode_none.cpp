/*
 * Answers not_in_build for every file, calling neither sink nor progress.
 */
#include "video/audio_decode.h"

MediaRead decode_audio(const char*, SampleSink, DecodeProgress, int, DecoderShare) {
    return MediaRead{MediaStatus::not_in_build, FileProblem(), nullptr};
}
