/*
 * Finds where the sound of an MP4 film starts, from the edit list of its first sound track.
 * read_sound_edit walks the nested boxes from the movie down to the tracks, and read_track turns
 * the first sound track's edits into a start and a media offset in 100 ns units. Reads go through
 * the caller's ByteSource and are checked against the end of the enclosing box. A result whose
 * first member is false means that no edit could be worked out.
 */
#include "video/mp4_edit.h"

#include <cstring>

namespace {

// A damaged file stops the walk soon: so many boxes in one container, so many edits.
const int most_boxes = 4096;
const std::uint32_t most_edits = 64;
const std::int64_t units_per_second = 10000000;

// Offsets count from the start of the file, not from the enclosing box.
struct Box {
    char type[4];
    std::uint64_t body;  // where its contents begin
    std::uint64_t end;
};

std::uint64_t big_endian(const unsigned char* bytes, int size) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | bytes[i];
    return value;
}

// Testing at > end first matters: the subtraction is unsigned and would wrap to a huge room left.
// The size may be at most 8, the room in the buffer.
bool read_number(const ByteSource& source, std::uint64_t at, std::uint64_t end, int size, std::uint64_t& value) {
    unsigned char bytes[8];
    if (at > end || end - at < static_cast<std::uint64_t>(size)) return false;
    if (!source.read_at(source.context, at, bytes, static_cast<std::size_t>(size))) return false;
    value = big_endian(bytes, size);
    return true;
}

// The box at `at`, which must end within `end`.
bool read_box(const ByteSource& source, std::uint64_t at, std::uint64_t end, Box& box) {
    unsigned char head[8];
    if (end - at < 8 || !source.read_at(source.context, at, head, 8)) return false;
    // A size of 1 means that the real one follows in 8 bytes, which makes the header 16 long.
    std::uint64_t size = big_endian(head, 4), header = 8;
    if (size == 1) {
        if (!read_number(source, at + 8, end, 8, size)) return false;
        header = 16;
    } else if (size == 0) {
        size = end - at;  // up to the end of the file
    }
    // A size below the header's would keep the walk from moving forward. Comparing with the room
    // left, not with at + size, avoids an overflow on a huge size.
    if (size < header || size > end - at) return false;
    std::memcpy(box.type, head + 4, 4);
    box.body = at + header;
    box.end = at + size;
    return true;
}

// The first box of the type among those from `from` to `end`.
bool find_box(const ByteSource& source, std::uint64_t from, std::uint64_t end, const char* type, Box& box) {
    // After false, the box may hold the last one walked past, so its contents mean nothing then.
    std::uint64_t at = from;
    for (int walked = 0; at < end && walked < most_boxes; ++walked, at = box.end) {
        if (!read_box(source, at, end, box)) return false;
        if (std::memcmp(box.type, type, 4) == 0) return true;
    }
    return false;
}

// The time scale of a movie or media header: its version decides the width of the times before it.
bool read_time_scale(const ByteSource& source, const Box& header, std::uint64_t& scale) {
    std::uint64_t version = 0;
    if (!read_number(source, header.body, header.end, 1, version)) return false;
    // Version and flags take 4 bytes, then come two times of 4 bytes each, or of 8 in version 1: 4
    // + 8 = 12, or 4 + 16 = 20. A scale of zero is refused because to_units divides by it.
    return read_number(source, header.body + (version == 1 ? 20 : 12), header.end, 4, scale) && scale > 0;
}

// The handler type follows 4 bytes of version and flags and 4 more, hence the offset of 8 and the
// least length of 12.
bool is_sound(const ByteSource& source, const Box& media) {
    Box handler;
    unsigned char kind[4];
    return find_box(source, media.body, media.end, "hdlr", handler) && handler.end - handler.body >= 12 &&
           source.read_at(source.context, handler.body + 8, kind, 4) && std::memcmp(kind, "soun", 4) == 0;
}

// Whole seconds and the rest are converted apart, which keeps the products smaller than value *
// units_per_second. 72000 at a scale of 48000 gives 10000000 + 5000000 = 15000000; a fraction of a
// unit is dropped.
std::int64_t to_units(std::uint64_t value, std::uint64_t scale) {
    return static_cast<std::int64_t>(value / scale * units_per_second + value % scale * units_per_second / scale);
}

// Empty edits (media time -1) put the media off; the first other edit says where it starts.
bool read_edits(const ByteSource& source, const Box& list, std::uint64_t movie_scale, std::uint64_t media_scale,
                SoundEdit& edit) {
    std::uint64_t version = 0, count = 0, empty = 0;
    if (!read_number(source, list.body, list.end, 1, version) || !read_number(source, list.body + 4, list.end, 4, count)) {
        return false;
    }
    const int width = version == 1 ? 8 : 4;
    std::uint64_t at = list.body + 8;
    // An entry is a duration, a media time and a 4-byte rate, which is not read: 12 bytes, or 20
    // in version 1.
    for (std::uint32_t i = 0; i < count && i < most_edits; ++i, at += 2 * width + 4) {
        std::uint64_t duration = 0, media = 0;
        if (!read_number(source, at, list.end, width, duration) || !read_number(source, at + width, list.end, width, media)) {
            return false;
        }
        // The media time is read as unsigned, so -1 appears as all ones in its width.
        if (media == (width == 8 ? ~std::uint64_t{0} : 0xffffffffu)) {
            empty += duration;
            continue;
        }
        // Media times count in the track's own scale, but edit durations in the movie's. An empty
        // edit of 500 at a movie scale of 1000 puts the start at 5000000 units.
        edit.media = to_units(media, media_scale);
        break;
    }
    edit.start = to_units(empty, movie_scale);
    return true;
}

// True means that this is the sound track and the search is over, even if its edits could not be
// read; false sends the caller on to the next track.
bool read_track(const ByteSource& source, const Box& track, std::uint64_t movie_scale, SoundEdit& edit) {
    Box media, header, edits, list;
    std::uint64_t media_scale = 0;
    if (!find_box(source, track.body, track.end, "mdia", media) || !is_sound(source, media)) return false;
    if (!find_box(source, media.body, media.end, "mdhd", header) || !read_time_scale(source, header, media_scale)) return false;
    // The answer for a track without an edit list: it starts at once, from the beginning of its
    // media.
    edit = SoundEdit{true, 0, 0};
    if (!find_box(source, track.body, track.end, "edts", edits) || !find_box(source, edits.body, edits.end, "elst", list)) {
        return true;
    }
    // read_edits may have failed halfway, so the edit is replaced as a whole.
    if (!read_edits(source, list, movie_scale, media_scale, edit)) edit = SoundEdit{false, 0, 0};
    return true;
}

}  // namespace

SoundEdit read_sound_edit(ByteSource source) {
    SoundEdit edit{false, 0, 0};
    Box movie, header, track;
    std::uint64_t movie_scale = 0;
    if (!find_box(source, 0, source.size, "moov", movie)) return edit;
    if (!find_box(source, movie.body, movie.end, "mvhd", header) || !read_time_scale(source, header, movie_scale)) return edit;
    std::uint64_t at = movie.body;
    while (at < movie.end && find_box(source, at, movie.end, "trak", track)) {
        if (read_track(source, track, movie_scale, edit)) return edit;
        // Goes on behind this track, as the next search would otherwise find it again.
        at = track.end;
    }
    return SoundEdit{false, 0, 0};
}
