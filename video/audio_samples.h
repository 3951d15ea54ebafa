#pragma once
#include <cstddef>
#include <cstdint>

// A film's sound as speech detection takes it: one channel of 16-bit samples at
// this rate, handed on in blocks as they are decoded.
constexpr int speech_sample_rate = 16000;

struct SampleSink {
    // False stops the decoding.
    bool (*take)(void* context, const std::int16_t* samples, std::size_t count);
    void* context;
};
