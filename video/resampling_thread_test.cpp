#include "video/resampling_thread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Blocks = std::vector<std::vector<std::int16_t>>;

struct Collected {
    Blocks blocks;
    std::size_t stop_at = 0;  // the block whose take says stop; 0: none does
};

bool collect(void* context, const std::int16_t* samples, std::size_t count) {
    Collected& collected = *static_cast<Collected*>(context);
    collected.blocks.emplace_back(samples, samples + count);
    return collected.blocks.size() != collected.stop_at;
}

struct Piece {
    std::size_t frames;
    std::int64_t at;
};

// A decoder's frames: 20 ms each at 48 kHz, with a late start, a gap, times that go
// back, frames of no time; 20 seconds, so the slots come round many times.
std::vector<Piece> pieces() {
    std::vector<Piece> all;
    std::int64_t at = 700;
    for (int i = 0; i < 1000; ++i) {
        if (i == 250) at += 48000;       // a second of no sound
        if (i == 500) at -= 5 * 48000;   // the times start again
        all.push_back(Piece{960, i == 750 ? unknown_place : at});
        at += 960;
    }
    all.push_back(Piece{17, at});  // a short last frame
    return all;
}

// A different tone in each channel, so a channel or a frame out of place shows.
float level(std::size_t frame, int channel) {
    return static_cast<float>(0.3 * std::sin(0.01 * static_cast<double>(frame) * (channel + 1)));
}

// The frames of pieces() in the format, one plane for each channel or one for all.
std::vector<std::vector<unsigned char>> sound(SoundFormat format, std::size_t frames) {
    std::size_t planes = format.planar ? static_cast<std::size_t>(format.channels) : 1;
    std::size_t per_plane = format.planar ? 1 : static_cast<std::size_t>(format.channels);
    std::size_t size = format.type == SampleType::s16 ? 2 : 4;
    std::vector<std::vector<unsigned char>> all(planes, std::vector<unsigned char>(frames * per_plane * size));
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < format.channels; ++channel) {
            std::size_t plane = format.planar ? static_cast<std::size_t>(channel) : 0;
            std::size_t index = format.planar ? frame : frame * per_plane + static_cast<std::size_t>(channel);
            if (format.type == SampleType::s16) {
                reinterpret_cast<std::int16_t*>(all[plane].data())[index] = static_cast<std::int16_t>(level(frame, channel) * 32767);
            } else {
                reinterpret_cast<float*>(all[plane].data())[index] = level(frame, channel);
            }
        }
    }
    return all;
}

std::size_t all_frames(const std::vector<Piece>& list) {
    std::size_t total = 0;
    for (const Piece& piece : list) total += piece.frames;
    return total;
}

// Where each piece's frames begin, in every plane.
std::vector<const void*> places(const std::vector<std::vector<unsigned char>>& planes, SoundFormat format, std::size_t frame) {
    std::size_t step = (format.type == SampleType::s16 ? 2 : 4) * (format.planar ? 1 : static_cast<std::size_t>(format.channels));
    std::vector<const void*> at;
    for (const std::vector<unsigned char>& plane : planes) at.push_back(plane.data() + frame * step);
    return at;
}

Blocks in_turn(SoundFormat format, Collected& collected) {
    std::vector<Piece> list = pieces();
    std::vector<std::vector<unsigned char>> planes = sound(format, all_frames(list));
    Resampler resampler;
    EXPECT_TRUE(start_resampler(resampler, format));
    SampleSink sink{collect, &collected};
    std::size_t frame = 0;
    for (const Piece& piece : list) {
        if (!resample_at(resampler, places(planes, format, frame).data(), piece.frames, piece.at, sink)) break;
        frame += piece.frames;
    }
    if (frame == all_frames(list)) finish_resampler(resampler, sink);
    return collected.blocks;
}

struct Beside {
    std::size_t refused_from;  // the first piece refused; all of them when none is
    bool finished;
};

Beside beside(SoundFormat format, Collected& collected) {
    std::vector<Piece> list = pieces();
    std::vector<std::vector<unsigned char>> planes = sound(format, all_frames(list));
    ResamplingThread thread;
    EXPECT_TRUE(start_resampling_thread(thread, format, SampleSink{collect, &collected}));
    Beside result{list.size(), false};
    std::size_t frame = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!resample_beside(thread, places(planes, format, frame).data(), list[i].frames, list[i].at)) {
            result.refused_from = i;
            break;
        }
        frame += list[i].frames;
    }
    result.finished = finish_resampling_thread(thread);
    end_resampling_thread(thread);
    return result;
}

const SoundFormat formats[] = {
    {48000, 2, SampleType::s16, false},
    {48000, 2, SampleType::f32, true},
    {48000, 1, SampleType::f32, true},
};

}  // namespace

TEST(ResamplingThread, GivesTheSinkWhatTheResamplerGivesInTurn) {
    for (SoundFormat format : formats) {
        Collected expected, got;
        Blocks blocks = in_turn(format, expected);
        Beside run = beside(format, got);
        EXPECT_TRUE(run.finished) << format.channels;
        EXPECT_EQ(run.refused_from, pieces().size()) << format.channels;
        ASSERT_GT(blocks.size(), 100u);
        EXPECT_EQ(got.blocks, blocks) << format.channels << (format.planar ? " planar" : " interleaved");
    }
}

TEST(ResamplingThread, CallsTheSinkNoMoreOnceItSaysStop) {
    for (std::size_t stop_at : {1u, 5u, 150u}) {
        Collected expected, got;
        Blocks blocks = in_turn(formats[1], expected);
        got.stop_at = stop_at;
        Beside run = beside(formats[1], got);
        EXPECT_FALSE(run.finished) << stop_at;
        // The decoder hears of it some frames late, but before its frames are all given.
        EXPECT_LT(run.refused_from, pieces().size()) << stop_at;
        ASSERT_EQ(got.blocks.size(), stop_at);
        EXPECT_EQ(got.blocks, Blocks(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(stop_at)));
    }
}

TEST(ResamplingThread, EndedUnfinishedItHasGivenABeginningOfTheSound) {
    std::vector<Piece> list = pieces();
    Collected expected, got;
    Blocks blocks = in_turn(formats[0], expected);
    std::vector<std::vector<unsigned char>> planes = sound(formats[0], all_frames(list));
    ResamplingThread thread;
    ASSERT_TRUE(start_resampling_thread(thread, formats[0], SampleSink{collect, &got}));
    std::size_t frame = 0;
    for (std::size_t i = 0; i < list.size() / 2; ++i) {
        ASSERT_TRUE(resample_beside(thread, places(planes, formats[0], frame).data(), list[i].frames, list[i].at));
        frame += list[i].frames;
    }
    end_resampling_thread(thread);
    // Whatever was made when the thread was told to end; never the end of the sound.
    ASSERT_LT(got.blocks.size(), blocks.size());
    EXPECT_EQ(got.blocks, Blocks(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(got.blocks.size())));
}

TEST(ResamplingThread, RefusesWhatTheResamplerCannotTake) {
    ResamplingThread thread;
    Collected got;
    EXPECT_FALSE(start_resampling_thread(thread, SoundFormat{0, 2, SampleType::s16, false}, SampleSink{collect, &got}));
    end_resampling_thread(thread);  // nothing started, nothing to end
    EXPECT_TRUE(got.blocks.empty());
}
