#pragma once
#include <cstddef>
#include <vector>

#include "bytes/byte_stream.h"
#include "bytes/lead_reader.h"
#include "bytes/line_reader.h"

// Scripts and tables are handled as bytes; a UTF-16 file, known by its byte
// order mark, is turned into UTF-8 on the way in and back on the way out, so
// the same rules see the same text.
enum class TextEncoding { bytes, utf16_little_endian, utf16_big_endian };

// By the byte order mark at the start of a file; bytes when there is none.
TextEncoding encoding_by_mark(const char* data, std::size_t size);
// A UTF-32 byte order mark at the start, of either order: text that is read by
// no adapter here (its little-endian mark begins as UTF-16's does).
bool has_utf32_mark(const char* data, std::size_t size);
// The length of the UTF-8 byte order mark at the start, 0 when there is none.
std::size_t utf8_mark_size(const char* data, std::size_t size);
// A text's first line without the UTF-8 byte order mark at its start, if any.
Line line_past_mark(const Line& line);

struct TextInput {
    ByteReader raw;
    TextEncoding encoding = TextEncoding::bytes;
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

// The raw bytes, in the encoding, with its byte order mark, if any, still to come.
void start_text_input(TextInput& input, ByteReader raw, TextEncoding encoding);
// The text in UTF-8, or the bytes as they are. A UTF-16 mark is given as the
// UTF-8 one, so that the output gets it back.
ByteReader text_input_reader(TextInput& input);

// The start of a text file, looked at once: its first block read ahead, its
// encoding told by the mark there, and its text decoded from the start.
struct TextStart {
    LeadReader lead;
    TextInput text;
    TextEncoding encoding = TextEncoding::bytes;
};

// False on a read error. The start must stay where it is while it is read.
bool start_text(TextStart& start, ByteReader raw);
// The whole text.
ByteReader text_reader(TextStart& start);

// The text of the first block alone, for a look at its first lines before the
// whole text is read (start.lead.whole tells whether it is all of it).
struct LeadText {
    LeadCopy bytes;
    TextInput text;
};
ByteReader lead_text_reader(LeadText& lead_text, const TextStart& start);
// Writes UTF-8 text in the given encoding.
ByteWriter text_output_writer(TextOutput& output, ByteWriter raw, TextEncoding encoding);
