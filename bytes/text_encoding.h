#pragma once
#include <cstddef>
#include <vector>

#include "bytes/byte_stream.h"

// Scripts and tables are handled as bytes; a UTF-16 file, known by its byte
// order mark, is turned into UTF-8 on the way in and back on the way out, so
// the same rules see the same text.
enum class TextEncoding { bytes, utf16_little_endian, utf16_big_endian };

struct TextInput {
    ByteReader raw;
    TextEncoding encoding = TextEncoding::bytes;
    unsigned char lead[2];
    std::size_t lead_size = 0;  // bytes read to learn the encoding, not yet handed on
    std::vector<unsigned char> units;
    std::size_t kept = 0;  // bytes of a unit or surrogate pair waiting for the rest
    std::vector<char> text;  // decoded, not yet handed on from text_used
    std::size_t text_used = 0;
    bool malformed = false;      // an unpaired surrogate or an odd number of bytes
    bool raw_failed = false;
};

struct TextOutput {
    ByteWriter raw;
    TextEncoding encoding = TextEncoding::bytes;
    unsigned char kept[4];
    std::size_t kept_size = 0;  // the start of a UTF-8 sequence cut at a write's end
    std::vector<unsigned char> units;
};

// Reads the first bytes to learn the encoding. False on a read error.
bool start_text_input(TextInput& input, ByteReader raw);
// The text in UTF-8, or the bytes as they are.
ByteReader text_input_reader(TextInput& input);
// Writes UTF-8 text in the given encoding.
ByteWriter text_output_writer(TextOutput& output, ByteWriter raw, TextEncoding encoding);
