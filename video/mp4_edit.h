#pragma once
#include <cstddef>
#include <cstdint>

// What an MP4 or QuickTime file's edit list says of its first sound track, read
// without any platform service: where its media first shows on the film's timeline,
// and which moment of the media shows there (AAC's priming, a sound that starts late).

// A file's bytes from an offset on: false unless all were read.
struct ByteSource {
    bool (*read_at)(void* context, std::uint64_t offset, unsigned char* bytes, std::size_t size);
    void* context;
    std::uint64_t size;
};

struct SoundEdit {
    bool found;          // the file holds a sound track; without an edit list both times are 0
    std::int64_t start;  // on the film's timeline, in 100 ns units
    std::int64_t media;  // in the track's media time, in 100 ns units
};

SoundEdit read_sound_edit(ByteSource source);
