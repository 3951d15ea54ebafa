#include "video/sound_resampler.h"

#include <algorithm>
#include <cmath>

namespace {

const double pi = 3.14159265358979323846;
// Zero crossings of the low-pass on each side, at the lower rate; with this Kaiser
// window the stop band is some 80 dB down.
const int zero_crossings = 16;
const double kaiser_beta = 8.6;
// Of the lower rate's Nyquist frequency: speech keeps all it needs below 7.2 kHz.
const double cutoff = 0.9;
const int most_channels = 64;
const int highest_rate = 768000;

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
    resampler.taps.assign(static_cast<std::size_t>(resampler.up) * width, 0.0);
    if (resampler.up == resampler.down) {
        resampler.taps[resampler.half - 1] = 1;  // the same rate: the samples as they are
        return;
    }
    double scale = resampler.up < resampler.down ? static_cast<double>(resampler.up) / resampler.down : 1.0;
    double pass = scale * cutoff;
    for (int phase = 0; phase < resampler.up; ++phase) {
        double* taps = &resampler.taps[static_cast<std::size_t>(phase) * width];
        double fraction = static_cast<double>(phase) / resampler.up, sum = 0;
        for (int j = 0; j < width; ++j) {
            double x = j - resampler.half + 1 - fraction;
            taps[j] = pass * sinc(pass * x) * kaiser(x, resampler.half);
            sum += taps[j];
        }
        for (int j = 0; j < width; ++j) taps[j] /= sum;  // so a constant stays the same constant
    }
}

double sample_at(const void* plane, SampleType type, std::size_t index) {
    switch (type) {
        case SampleType::u8: return (static_cast<const std::uint8_t*>(plane)[index] - 128) / 128.0;
        case SampleType::s16: return static_cast<const std::int16_t*>(plane)[index] / 32768.0;
        case SampleType::s32: return static_cast<const std::int32_t*>(plane)[index] / 2147483648.0;
        case SampleType::f32: return static_cast<const float*>(plane)[index];
        case SampleType::f64: return static_cast<const double*>(plane)[index];
    }
    return 0;
}

void take_mono(Resampler& resampler, const void* const* planes, std::size_t from, std::size_t to) {
    const SoundFormat& format = resampler.format;
    const std::size_t channels = static_cast<std::size_t>(format.channels);
    for (std::size_t frame = from; frame < to; ++frame) {
        double sum = 0;
        for (std::size_t channel = 0; channel < channels; ++channel) {
            sum += format.planar ? sample_at(planes[channel], format.type, frame)
                                 : sample_at(planes[0], format.type, frame * channels + channel);
        }
        resampler.held.push_back(sum / static_cast<double>(channels));
    }
    resampler.taken += static_cast<std::int64_t>(to - from);
}

std::int16_t to_sample(double value) {
    double scaled = std::floor(value * 32768 + 0.5);
    return static_cast<std::int16_t>(scaled > 32767 ? 32767 : (scaled < -32768 ? -32768 : scaled));
}

// Four sums in a fixed order: the same bits everywhere, and faster than one.
double weigh(const double* samples, const double* taps, int width) {
    double sums[4] = {0, 0, 0, 0};
    int j = 0;
    for (; j + 4 <= width; j += 4) {
        for (int k = 0; k < 4; ++k) sums[k] += samples[j + k] * taps[j + k];
    }
    for (; j < width; ++j) sums[0] += samples[j] * taps[j];
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

// Makes every output up to `until` whose samples are held, then lets go of what no later output needs.
bool make_until(Resampler& resampler, std::int64_t until, SampleSink sink) {
    const int width = 2 * resampler.half;
    resampler.block.clear();
    std::int64_t held_to = resampler.held_from + static_cast<std::int64_t>(resampler.held.size());
    for (; resampler.made < until; ++resampler.made) {
        std::int64_t position = resampler.made * resampler.down;
        std::int64_t first = position / resampler.up - resampler.half + 1;
        if (first + width > held_to) break;
        const double* taps = &resampler.taps[static_cast<std::size_t>(position % resampler.up) * width];
        resampler.block.push_back(to_sample(weigh(&resampler.held[first - resampler.held_from], taps, width)));
    }
    std::int64_t needed = resampler.made * resampler.down / resampler.up - resampler.half + 1;
    if (needed > resampler.held_from) {
        std::int64_t drop = needed - resampler.held_from;
        if (drop > static_cast<std::int64_t>(resampler.held.size())) drop = static_cast<std::int64_t>(resampler.held.size());
        resampler.held.erase(resampler.held.begin(), resampler.held.begin() + drop);
        resampler.held_from += drop;
    }
    if (resampler.block.empty()) return true;
    return sink.take(sink.context, resampler.block.data(), resampler.block.size());
}

std::int64_t all_outputs(const Resampler& resampler) {
    return (resampler.taken * resampler.up + resampler.down - 1) / resampler.down;
}

// A second of input at a time, so a long gap does not fill the memory.
bool take_silence(Resampler& resampler, std::int64_t frames, SampleSink sink) {
    while (frames > 0) {
        std::int64_t part = frames < resampler.format.rate ? frames : resampler.format.rate;
        resampler.held.insert(resampler.held.end(), static_cast<std::size_t>(part), 0.0);
        resampler.taken += part;
        frames -= part;
        if (!make_until(resampler, all_outputs(resampler), sink)) return false;
    }
    return true;
}

}  // namespace

bool start_resampler(Resampler& resampler, SoundFormat format) {
    if (format.rate <= 0 || format.rate > highest_rate || format.channels <= 0 || format.channels > most_channels) {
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
    resampler.held.assign(static_cast<std::size_t>(resampler.half), 0.0);
    resampler.held_from = -resampler.half;
    resampler.taken = 0;
    resampler.rebase = 0;
    resampler.made = 0;
    return true;
}

bool resample(Resampler& resampler, const void* const* planes, std::size_t frames, SampleSink sink) {
    take_mono(resampler, planes, 0, frames);
    return make_until(resampler, all_outputs(resampler), sink);
}

bool resample_at(Resampler& resampler, const void* const* planes, std::size_t frames, std::int64_t at,
                 SampleSink sink) {
    if (at == unknown_place) return resample(resampler, planes, frames, sink);
    const std::int64_t slack = static_cast<std::int64_t>(resampler.format.rate) * place_slack_ms / 1000;
    const std::int64_t count = static_cast<std::int64_t>(frames);
    std::int64_t place = at + resampler.rebase, gap = place - resampler.taken, skip = 0;
    if (resampler.taken == 0) {
        // The first sound stands exactly where its time says.
        skip = place < 0 ? std::min(-place, count) : 0;
        gap = std::max<std::int64_t>(place, 0);
        if (skip == count) return true;
    } else if (gap < -slack) {
        resampler.rebase -= gap;
        gap = 0;
    } else if (gap <= slack) {
        gap = 0;
    }
    if (!take_silence(resampler, gap, sink)) return false;
    take_mono(resampler, planes, static_cast<std::size_t>(skip), frames);
    return make_until(resampler, all_outputs(resampler), sink);
}

bool finish_resampler(Resampler& resampler, SampleSink sink) {
    resampler.held.insert(resampler.held.end(), static_cast<std::size_t>(2 * resampler.half), 0.0);
    return make_until(resampler, all_outputs(resampler), sink);
}
