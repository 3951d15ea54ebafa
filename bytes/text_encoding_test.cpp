/*
 * Runs the text adapters over memory streams in both directions. decode reads a whole input
 * through a TextStart and returns the text with the final error state; encode pushes text through
 * a TextOutput in pieces and returns what reached the sink. The tests vary read and write sizes so
 * that characters fall across call borders.
 */
#include "bytes/text_encoding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/memory_streams.h"

namespace {

struct Decoded {
    std::string text;
    TextEncoding encoding;
    bool failed;
    bool malformed;
};

// The capacity is the size asked of each read and must not exceed the 4096 bytes of the local
// buffer.
Decoded decode(const std::string& bytes, std::size_t chunk, std::size_t capacity = 4096) {
    MemorySource source;
    source.data = bytes;
    source.chunk = chunk;
    auto start = std::make_unique<TextStart>();
    Decoded result{"", TextEncoding::bytes, !start_text(*start, memory_reader(source)), false};
    // A reference, read only after the loop: decoding during the reads can still set malformed.
    const TextInput& input = start->text;
    ByteReader reader = text_reader(*start);
    char buffer[4096];
    long got;
    while ((got = reader.read(reader.context, buffer, capacity)) > 0) result.text.append(buffer, static_cast<std::size_t>(got));
    result.failed = result.failed || got < 0;
    result.encoding = input.encoding;
    result.malformed = input.malformed;
    return result;
}

std::string encode(const std::string& text, TextEncoding encoding, std::size_t piece) {
    MemorySink sink;
    TextOutput output;
    ByteWriter writer = text_output_writer(output, memory_writer(sink), encoding);
    for (std::size_t at = 0; at < text.size(); at += piece) {
        EXPECT_TRUE(writer.write(writer.context, text.data() + at, std::min(piece, text.size() - at)));
    }
    return sink.data;
}

// "\xD0\x96" is Ж, "\xE6\x97\xA5" is 日, "\xF0\x9F\x98\x80" is U+1F600, a surrogate pair in UTF-16.
const std::string utf8_text = "\xEF\xBB\xBF" "a\xD0\x96\xE6\x97\xA5\xF0\x9F\x98\x80\r\n";
// The length is given because a plain literal would end at its first zero byte. U+1F600 less
// 0x10000 is 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give DE00, here
// low byte first.
const std::string utf16le_text = std::string("\xFF\xFE" "a\0\x16\x04\xE5\x65\x3D\xD8\x00\xDE\r\0\n\0", 16);
const std::string utf16be_text = std::string("\xFE\xFF\0a\x04\x16\x65\xE5\xD8\x3D\xDE\x00\0\r\0\n", 16);

}  // namespace

TEST(TextInput, TurnsUtf16IntoUtf8WithItsMark) {
    // Chunks of 1 and 3 bytes cut the two-byte units; capacities of 1 and 5 cut UTF-8 sequences, 5
    // first after the D0 of Ж.
    for (std::size_t chunk : {1, 3, 1000}) {
        for (std::size_t capacity : {1, 5, 4096}) {
            Decoded little = decode(utf16le_text, chunk, capacity);
            EXPECT_EQ(little.text, utf8_text) << chunk << " " << capacity;
            EXPECT_EQ(little.encoding, TextEncoding::utf16_little_endian);
            Decoded big = decode(utf16be_text, chunk, capacity);
            EXPECT_EQ(big.text, utf8_text) << chunk << " " << capacity;
            EXPECT_EQ(big.encoding, TextEncoding::utf16_big_endian);
            EXPECT_FALSE(little.failed || big.failed);
        }
    }
}

TEST(TextInput, PassesOtherBytesAsTheyAre) {
    // The last two begin like a mark but hold none, so the bytes looked at must still come out.
    for (const std::string& bytes : {std::string("\xEF\xBB\xBF[Script Info]\r\n"), std::string("x"), std::string(""),
                                    std::string("\xFF\xFF\xFE"), std::string("\xFF")}) {
        Decoded result = decode(bytes, 1, 1);
        EXPECT_EQ(result.text, bytes);
        EXPECT_EQ(result.encoding, TextEncoding::bytes);
        EXPECT_FALSE(result.failed);
    }
}

TEST(TextInput, RefusesMalformedUtf16) {
    const std::string cases[] = {
        std::string("\xFF\xFE" "a\0b", 5),              // an odd number of bytes
        std::string("\xFF\xFE" "a\0\x00\xDC", 6),       // a low surrogate alone
        std::string("\xFF\xFE\x3D\xD8" "a\0", 6),       // a high surrogate without its pair
        std::string("\xFF\xFE" "a\0\x3D\xD8", 6),       // a high surrogate at the end
    };
    for (const std::string& bytes : cases) {
        Decoded result = decode(bytes, 2);
        EXPECT_TRUE(result.failed);
        EXPECT_TRUE(result.malformed);
    }
    EXPECT_FALSE(decode(std::string("\xFF\xFE", 2), 2).failed);  // the mark alone is an empty text
}

TEST(TextOutput, WritesUtf8BackInTheOrderItCameIn) {
    // Pieces of 3 cut only the four-byte sequence, after F0 9F 98; 1 and 2 cut others too, and 100
    // writes all at once.
    for (std::size_t piece : {1, 2, 3, 100}) {
        EXPECT_EQ(encode(utf8_text, TextEncoding::utf16_little_endian, piece), utf16le_text) << piece;
        EXPECT_EQ(encode(utf8_text, TextEncoding::utf16_big_endian, piece), utf16be_text) << piece;
    }
    EXPECT_EQ(encode("plain", TextEncoding::bytes, 2), "plain");
}
