#include "video/sound_resampler.h"

#include <algorithm>
#include <cmath>

namespace {

const double pi = 3.14159265358979323846;
// Zero crossings of the low-pass on each side, at the lower rate. With this Kaiser
// window (86 dB down in the stop band) the band from pass to stop is 35 % of
// the lower rate wide: flat to 4.4 kHz, the top of what the speech detector weighs,
// and stopped from 10 kHz, so nothing folds back below 6 kHz.
const int zero_crossings = 8;
const double kaiser_beta = 8.6;
// Of the lower rate's Nyquist frequency: the middle of the band from pass to stop.
const double cutoff = 0.9;
const int highest_rate = 768000;
// Below these a sample and a tap are taken as 0, far under what a 16-bit sample shows:
// their products and sums then stay clear of subnormal floats, which x86 processors
// work through slowly.
const float least_level = 1e-20f;
const double least_tap = 1e-9;

// sin(pi x) by its series, in plain arithmetic, so every platform gives the same bits.
double sin_pi(double x) {
    double whole = std::floor(x + 0.5);
    double r = (x - whole) * pi;  // within [-pi/2, pi/2]
    double square = r * r, term = r, sum = r;
    for (int k = 1; k <= 12; ++k) {
        term *= -square / ((2.0 * k) * (2.0 * k + 1));
        sum += term;
    }
    return static_cast<long long>(whole) % 2 == 0 ? sum : -sum;
}

double sinc(double x) {
    return x == 0 ? 1.0 : sin_pi(x) / (pi * x);
}

// The modified Bessel function I0 by its series.
double bessel_i0(double x) {
    double term = 1, sum = 1, half = x / 2;
    for (int k = 1; k <= 40; ++k) {
        term *= (half / k) * (half / k);
        sum += term;
    }
    return sum;
}

double kaiser(double x, double width) {
    double ratio = x / width;
    if (ratio <= -1 || ratio >= 1) return 0;
    return bessel_i0(kaiser_beta * std::sqrt(1 - ratio * ratio)) / bessel_i0(kaiser_beta);
}

int common_divisor(int a, int b) {
    while (b != 0) {
        int rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

// Phase p's taps weigh input samples i0 - half + 1 ... i0 + half for the output at i0 + p / up.
void make_taps(Resampler& resampler) {
    const int width = 2 * resampler.half;
    resampler.taps.assign(static_cast<std::size_t>(resampler.up) * width, 0.0f);
    if (resampler.up == resampler.down) {
        resampler.taps[resampler.half - 1] = 1;  // the same rate: the samples as they are
        return;
    }
    double scale = resampler.up < resampler.down ? static_cast<double>(resampler.up) / resampler.down : 1.0;
    double pass = scale * cutoff;
    std::vector<double> exact(static_cast<std::size_t>(width));
    for (int phase = 0; phase < resampler.up; ++phase) {
        float* taps = &resampler.taps[static_cast<std::size_t>(phase) * width];
        double fraction = static_cast<double>(phase) / resampler.up, sum = 0;
        for (int j = 0; j < width; ++j) {
            double x = j - resampler.half + 1 - fraction;
            exact[j] = pass * sinc(pass * x) * kaiser(x, resampler.half);
            sum += exact[j];
        }
        // So a constant stays the same constant.
        for (int j = 0; j < width; ++j) {
            double tap = exact[j] / sum;
            taps[j] = tap > -least_tap && tap < least_tap ? 0.0f : static_cast<float>(tap);
        }
    }
}

float level_of(float value) {
    return value > -least_level && value < least_level ? 0.0f : value;
}

void put_level(float* mono, std::size_t i, float value, bool first) {
    mono[i] = first ? value : mono[i] + value;
}

// One channel's samples, from every `step`-th one of the plane on, added to `mono`
// (or put there for the first). A loop for each type, which the compiler can make vectors of.
void add_channel(float* mono, std::size_t count, const void* plane, SampleType type, std::size_t at, std::size_t step,
                 bool first) {
    switch (type) {
        case SampleType::u8: {
            const std::uint8_t* samples = static_cast<const std::uint8_t*>(plane) + at;
            for (std::size_t i = 0; i < count; ++i) put_level(mono, i, (samples[i * step] - 128) / 128.0f, first);
            break;
        }
        case SampleType::s16: {
            const std::int16_t* samples = static_cast<const std::int16_t*>(plane) + at;
            for (std::size_t i = 0; i < count; ++i) put_level(mono, i, samples[i * step] / 32768.0f, first);
            break;
        }
        case SampleType::s32: {
            const std::int32_t* samples = static_cast<const std::int32_t*>(plane) + at;
            for (std::size_t i = 0; i < count; ++i) {
                put_level(mono, i, static_cast<float>(samples[i * step]) / 2147483648.0f, first);
            }
            break;
        }
        case SampleType::f32: {
            const float* samples = static_cast<const float*>(plane) + at;
            for (std::size_t i = 0; i < count; ++i) put_level(mono, i, samples[i * step], first);
            break;
        }
        case SampleType::f64: {
            const double* samples = static_cast<const double*>(plane) + at;
            for (std::size_t i = 0; i < count; ++i) put_level(mono, i, static_cast<float>(samples[i * step]), first);
            break;
        }
    }
}

// The frames' samples from `from` to `to`, one channel, into `mono`.
void mono_samples(const SoundFormat& format, const void* const* planes, std::size_t from, std::size_t to, float* mono) {
    const std::size_t channels = static_cast<std::size_t>(format.channels), count = to - from;
    for (std::size_t channel = 0; channel < channels; ++channel) {
        if (format.planar) {
            add_channel(mono, count, planes[channel], format.type, from, 1, channel == 0);
        } else {
            add_channel(mono, count, planes[0], format.type, from * channels + channel, channels, channel == 0);
        }
    }
    const float share = static_cast<float>(channels);
    for (std::size_t i = 0; i < count; ++i) mono[i] = level_of(mono[i] / share);
}

// Frames as the caller has them: in the resampler's format, or already in one channel.
struct FrameSource {
    const void* const* planes;
    const float* mono;
};

void take_mono(Resampler& resampler, FrameSource source, std::size_t from, std::size_t to) {
    const std::size_t start = resampler.held.size();
    resampler.held.resize(start + (to - from));
    if (source.mono != nullptr) {
        std::copy(source.mono + from, source.mono + to, resampler.held.begin() + static_cast<std::ptrdiff_t>(start));
    } else {
        mono_samples(resampler.format, source.planes, from, to, resampler.held.data() + start);
    }
    resampler.taken += static_cast<std::int64_t>(to - from);
}

// floor(value * 32768 + 0.5) within the 16-bit range, without a library call.
std::int16_t to_sample(float value) {
    float scaled = value * 32768.0f + 0.5f;
    if (!(scaled > -32768.0f)) return -32768;  // not a number too
    if (scaled >= 32767.0f) return 32767;
    int whole = static_cast<int>(scaled);  // towards 0
    if (static_cast<float>(whole) > scaled) --whole;
    return static_cast<std::int16_t>(whole);
}

// Sixteen sums in a fixed order, four vectors of four where the compiler makes them:
// the same bits everywhere, and short chains of additions.
float weigh(const float* samples, const float* taps, int width) {
    float sums[16] = {};
    int j = 0;
    for (; j + 16 <= width; j += 16) {
        for (int k = 0; k < 16; ++k) sums[k] += samples[j + k] * taps[j + k];
    }
    for (; j < width; ++j) sums[0] += samples[j] * taps[j];
    for (int k = 0; k < 8; ++k) sums[k] += sums[k + 8];
    for (int k = 0; k < 4; ++k) sums[k] += sums[k + 4];
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

// Makes every output up to `until` whose samples are held, then lets go of what no later output needs.
bool make_until(Resampler& resampler, std::int64_t until, SampleSink sink) {
    const int width = 2 * resampler.half, up = resampler.up;
    const std::int64_t step = resampler.down / up, step_part = resampler.down % up, half = resampler.half;
    const std::int64_t held_from = resampler.held_from;
    const std::int64_t held_to = held_from + static_cast<std::int64_t>(resampler.held.size());
    const float* held = resampler.held.data();
    const float* taps = resampler.taps.data();
    // Output `made` stands at input sample `whole` and `phase` up-ths: divided once, then stepped.
    std::int64_t made = resampler.made, position = made * resampler.down;
    std::int64_t whole = position / up, phase = position % up;
    resampler.block.resize(static_cast<std::size_t>(until > made ? until - made : 0));
    std::int16_t* block = resampler.block.data();
    std::size_t count = 0;
    for (; made < until; ++made) {
        std::int64_t first = whole - half + 1;
        if (first + width > held_to) break;
        block[count++] = to_sample(weigh(held + (first - held_from), taps + phase * width, width));
        whole += step;
        phase += step_part;
        if (phase >= up) {
            phase -= up;
            ++whole;
        }
    }
    resampler.made = made;
    resampler.block.resize(count);
    std::int64_t needed = whole - half + 1;
    if (needed > held_from) {
        std::int64_t drop = needed - held_from;
        if (drop > static_cast<std::int64_t>(resampler.held.size())) drop = static_cast<std::int64_t>(resampler.held.size());
        resampler.held.erase(resampler.held.begin(), resampler.held.begin() + drop);
        resampler.held_from += drop;
    }
    if (count == 0) return true;
    return sink.take(sink.context, block, count);
}

// Outputs made once `taken` samples are in: those whose last tap falls on one of them.
std::int64_t outputs_held(const Resampler& resampler, std::int64_t taken) {
    const std::int64_t ready = taken - resampler.half;
    return ready <= 0 ? 0 : (ready * resampler.up + resampler.down - 1) / resampler.down;
}

std::int64_t all_outputs(const Resampler& resampler) {
    return (resampler.taken * resampler.up + resampler.down - 1) / resampler.down;
}

// A second of input at a time, so a long gap does not fill the memory.
bool take_silence(Resampler& resampler, std::int64_t frames, SampleSink sink) {
    while (frames > 0) {
        std::int64_t part = frames < resampler.format.rate ? frames : resampler.format.rate;
        resampler.held.insert(resampler.held.end(), static_cast<std::size_t>(part), 0.0f);
        resampler.taken += part;
        frames -= part;
        if (!make_until(resampler, all_outputs(resampler), sink)) return false;
    }
    return true;
}

}  // namespace

bool start_resampler(Resampler& resampler, SoundFormat format) {
    if (format.rate <= 0 || format.rate > highest_rate || format.channels <= 0 || format.channels > most_sound_channels) {
        return false;
    }
    resampler.format = format;
    int divisor = common_divisor(speech_sample_rate, format.rate);
    resampler.up = speech_sample_rate / divisor;
    resampler.down = format.rate / divisor;
    // Wider at the higher rate, so the low-pass has its zero crossings at the lower one.
    int stretch = (resampler.down + resampler.up - 1) / resampler.up;
    resampler.half = resampler.up == resampler.down ? 1 : zero_crossings * (stretch > 1 ? stretch : 1);
    make_taps(resampler);
    // The sound before the start is silence.
    resampler.held.assign(static_cast<std::size_t>(resampler.half), 0.0f);
    resampler.held_from = -resampler.half;
    resampler.taken = 0;
    resampler.rebase = 0;
    resampler.made = 0;
    return true;
}

bool resample(Resampler& resampler, const void* const* planes, std::size_t frames, SampleSink sink) {
    take_mono(resampler, FrameSource{planes, nullptr}, 0, frames);
    return make_until(resampler, all_outputs(resampler), sink);
}

namespace {

// Where frames at `at` go once `taken` samples are in (the first sound exactly at its time):
// silence before them, and samples of theirs before the film's 0 left out.
struct FramePlacing {
    std::int64_t gap;
    std::int64_t skip;
};

FramePlacing place_frames(int rate, std::int64_t taken, std::int64_t& rebase, std::int64_t frames, std::int64_t at) {
    const std::int64_t slack = static_cast<std::int64_t>(rate) * place_slack_ms / 1000;
    std::int64_t place = at + rebase, gap = place - taken;
    if (taken == 0) return FramePlacing{std::max<std::int64_t>(place, 0), place < 0 ? std::min(-place, frames) : 0};
    if (gap < -slack) {
        rebase -= gap;
        gap = 0;
    } else if (gap <= slack) {
        gap = 0;
    }
    return FramePlacing{gap, 0};
}

bool resample_source(Resampler& resampler, FrameSource source, std::size_t frames, std::int64_t at, SampleSink sink) {
    const std::int64_t count = static_cast<std::int64_t>(frames);
    FramePlacing placing{0, 0};
    if (at != unknown_place) placing = place_frames(resampler.format.rate, resampler.taken, resampler.rebase, count, at);
    if (placing.skip == count) return true;
    if (!take_silence(resampler, placing.gap, sink)) return false;
    take_mono(resampler, source, static_cast<std::size_t>(placing.skip), frames);
    return make_until(resampler, all_outputs(resampler), sink);
}

}  // namespace

bool resample_at(Resampler& resampler, const void* const* planes, std::size_t frames, std::int64_t at,
                 SampleSink sink) {
    return resample_source(resampler, FrameSource{planes, nullptr}, frames, at, sink);
}

void mono_of(const SoundFormat& format, const void* const* planes, std::size_t frames, float* mono) {
    mono_samples(format, planes, 0, frames, mono);
}

bool resample_mono_at(Resampler& resampler, const float* mono, std::size_t frames, std::int64_t at, SampleSink sink) {
    return resample_source(resampler, FrameSource{nullptr, mono}, frames, at, sink);
}

ResamplerPlace resampler_place(const Resampler& resampler) {
    return ResamplerPlace{resampler.taken, resampler.rebase, resampler.made, resampler.held_from, resampler.held};
}

void resume_resampler(Resampler& resampler, const ResamplerPlace& place) {
    resampler.taken = place.taken;
    resampler.rebase = place.rebase;
    resampler.made = place.made;
    resampler.held_from = place.held_from;
    resampler.held = place.held;
}

void follow_mono(const Resampler& resampler, ResamplerPlace& place, const float* mono, std::size_t frames,
                 std::int64_t at) {
    const std::int64_t count = static_cast<std::int64_t>(frames);
    FramePlacing placing{0, 0};
    if (at != unknown_place) placing = place_frames(resampler.format.rate, place.taken, place.rebase, count, at);
    if (placing.skip == count) return;
    // No more than the next outputs need: the last 2 * half samples.
    const std::int64_t keep = 2 * static_cast<std::int64_t>(resampler.half);
    std::vector<float>& held = place.held;
    held.insert(held.end(), static_cast<std::size_t>(std::min(placing.gap, keep)), 0.0f);
    const std::int64_t from = std::max(placing.skip, count - keep);
    const std::size_t start = held.size();
    held.resize(start + static_cast<std::size_t>(count - from));
    std::copy(mono + from, mono + count, held.begin() + static_cast<std::ptrdiff_t>(start));
    if (static_cast<std::int64_t>(held.size()) > keep) held.erase(held.begin(), held.end() - keep);
    place.taken += placing.gap + count - placing.skip;
    place.held_from = place.taken - static_cast<std::int64_t>(held.size());
    place.made = outputs_held(resampler, place.taken);
}

bool finish_resampler(Resampler& resampler, SampleSink sink) {
    resampler.held.insert(resampler.held.end(), static_cast<std::size_t>(2 * resampler.half), 0.0f);
    return make_until(resampler, all_outputs(resampler), sink);
}
