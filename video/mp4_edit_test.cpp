/*
 * Builds small MP4 files in memory, box by box, and checks what read_sound_edit says of each. The
 * builders nest: big_endian writes the numbers, box puts a size and type before a body, and the
 * parts made with them end up inside movie. The finished string is read through a ByteSource whose
 * context points to it, so no file on disk is needed.
 */
#include "video/mp4_edit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string big_endian(std::uint64_t value, int size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // The lowest byte goes last, and bits beyond size bytes are dropped: 1024 in 4 bytes is 00 00
    // 04 00.
    for (int i = 0; i < size; ++i) bytes[static_cast<std::size_t>(size - 1 - i)] = static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string box(const std::string& type, const std::string& body) {
    return big_endian(8 + body.size(), 4) + type + body;
}

// A box whose size is written in the 64 bits after its type.
std::string large_box(const std::string& type, const std::string& body) {
    // A 32-bit size of 1 sends the reader to the 64-bit one, which counts all 16 header bytes.
    return big_endian(1, 4) + type + big_endian(16 + body.size(), 8) + body;
}

// A movie or media header of version 0 (32-bit times) or 1 (64-bit times).
std::string header(const std::string& type, int version, std::uint32_t scale) {
    int width = version == 1 ? 8 : 4;
    // Two times come before the scale, so their width decides where it lies: at byte 12 of the
    // body in version 0, at byte 20 in version 1.
    return box(type, big_endian(static_cast<std::uint64_t>(version) << 24, 4) + std::string(2 * width, '\0') +
                         big_endian(scale, 4) + std::string(width, '\0'));
}

std::string handler(const std::string& kind) {
    return box("hdlr", std::string(8, '\0') + kind + std::string(12, '\0') + "name");
}

struct Edit {
    std::uint64_t duration;  // in the movie's scale
    std::int64_t media;      // in the media's scale; -1 for an empty edit
};

std::string edits(int version, std::initializer_list<Edit> list) {
    int width = version == 1 ? 8 : 4;
    std::string body = big_endian(static_cast<std::uint64_t>(version) << 24, 4) + big_endian(list.size(), 4);
    for (const Edit& edit : list) {
        // An empty edit's -1 becomes all one bits at either width. 0x10000 is a rate of 1 in 16.16
        // fixed point.
        body += big_endian(edit.duration, width) + big_endian(static_cast<std::uint64_t>(edit.media), width) +
                big_endian(0x10000, 4);
    }
    return box("edts", box("elst", body));
}

std::string track(const std::string& kind, std::uint32_t scale, const std::string& edit_box, int version = 0) {
    return box("trak", box("tkhd", std::string(84, '\0')) + edit_box +
                           box("mdia", header("mdhd", version, scale) + handler(kind) + box("minf", "")));
}

std::string movie(const std::string& tracks, int version = 0) {
    // At 1000 units a second, edit durations are milliseconds: empty edits of 500 and 250 put the
    // sound at 750 ms, or 7500000 units of 100 ns.
    return box("moov", header("mvhd", version, 1000) + tracks);
}

const std::string file_type = box("ftyp", "isom" + big_endian(512, 4) + "isomiso2mp41");

bool read_memory(void* context, std::uint64_t offset, unsigned char* bytes, std::size_t size) {
    const std::string& file = *static_cast<const std::string*>(context);
    // Subtracting after the first test can't wrap, as offset + size could.
    if (offset > file.size() || file.size() - offset < size) return false;
    std::memcpy(bytes, file.data() + offset, size);
    return true;
}

}  // namespace

TEST(Mp4Edit, TellsWhereTheFirstSoundTracksMediaShows) {
    struct Case {
        const char* what;
        std::string file;
        SoundEdit edit;
    };
    const std::string sound = track("soun", 48000, edits(0, {{1000, 1024}}));
    // Media times are cut, not rounded: 2112 / 44100 s is 478911.56 units, expected as 478911.
    const Case cases[] = {
        // 1024 samples of priming at 48 kHz: 21.333 ms.
        {"priming", file_type + movie(sound) + box("mdat", "sound"), {true, 0, 213333}},
        {"late", file_type + movie(track("soun", 44100, edits(0, {{500, -1}, {250, -1}, {1000, 0}}))), {true, 7500000, 0}},
        {"a picture first", movie(track("vide", 12800, edits(0, {{300, -1}, {1000, 0}})) +
                                  track("soun", 44100, edits(0, {{1000, 2112}}))), {true, 0, 478911}},
        {"64-bit times, the movie after a large media box",
         file_type + large_box("mdat", std::string(100, 's')) +
             movie(track("soun", 48000, edits(1, {{1200, -1}, {5000, 96000}}), 1), 1),
         {true, 12000000, 20000000}},
        {"no edit list", movie(track("soun", 48000, "")), {true, 0, 0}},
        {"no sound track", movie(track("vide", 12800, edits(0, {{300, -1}, {1000, 0}}))), {false, 0, 0}},
        {"Matroska", "\x1a\x45\xdf\xa3\x9f\x42\x86\x81\x01" + std::string(64, '\0'), {false, 0, 0}},
        {"cut in the movie box", (file_type + movie(sound)).substr(0, file_type.size() + 60), {false, 0, 0}},
    };
    for (const Case& c : cases) {
        SoundEdit edit = read_sound_edit(ByteSource{read_memory, const_cast<std::string*>(&c.file), c.file.size()});
        EXPECT_EQ(edit.found, c.edit.found) << c.what;
        EXPECT_EQ(edit.start, c.edit.start) << c.what;
        EXPECT_EQ(edit.media, c.edit.media) << c.what;
    }
}
