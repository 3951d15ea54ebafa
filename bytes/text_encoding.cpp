/*
 * Turns UTF-16 text into UTF-8 as it is read and back as it is written; other bytes pass through
 * unchanged. On the way in, read_text hands out decoded text and, when that runs out, has
 * decode_more fetch a block and decode_units convert it. On the way out, write_utf16 passes whole
 * sequences through encode_sequences to the raw writer. Both sides keep the bytes of a character
 * cut at a block's end for the next call. Readers and writers point into the caller's structs,
 * which must stay in place while they are used.
 */
#include "bytes/text_encoding.h"

#include <cstring>

namespace {

const std::size_t largest_utf8_per_unit = 3;  // a pair of units gives 4 bytes, one unit at most 3
const std::size_t units_block_size = 64 * 1024;

bool is_utf16(TextEncoding encoding) {
    return encoding != TextEncoding::bytes;
}

unsigned unit_at(const unsigned char* bytes, TextEncoding encoding) {
    return encoding == TextEncoding::utf16_big_endian ? (bytes[0] << 8u) | bytes[1] : bytes[0] | (bytes[1] << 8u);
}

// Returns the bytes written, at most 4, and checks no bounds: the caller provides the room. 0x20AC
// takes the three-byte branch and becomes E2 82 AC.
std::size_t put_utf8(char* out, unsigned code) {
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | code >> 6);
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | code >> 12);
        out[1] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | code >> 18);
    out[1] = static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out[2] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

// Turns whole units into UTF-8 text; a high surrogate at the end waits for
// its pair. False on an unpaired surrogate.
bool decode_units(TextInput& input, std::size_t size) {
    const unsigned char* bytes = input.units.data();
    // Room for the worst case, cut to the true length after the loop: 4 bytes of input get 4 / 2 *
    // 3 + 4 = 10.
    input.text.resize(size / 2 * largest_utf8_per_unit + 4);
    char* out = input.text.data();
    std::size_t i = 0;
    for (; i + 2 <= size; i += 2) {
        unsigned unit = unit_at(bytes + i, input.encoding);
        if (unit >= 0xDC00 && unit < 0xE000) return false;
        if (unit < 0xD800 || unit >= 0xE000) {
            out += put_utf8(out, unit);
            continue;
        }
        // Leaves i on the high surrogate, so it is carried over together with an odd byte after
        // it: kept is at most 3.
        if (i + 4 > size) break;
        unsigned low = unit_at(bytes + i + 2, input.encoding);
        if (low < 0xDC00 || low >= 0xE000) return false;
        // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        out += put_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
    }
    input.text.resize(static_cast<std::size_t>(out - input.text.data()));
    input.text_used = 0;
    input.kept = size - i;
    // The ranges can overlap, so memcpy would not do: with 3 of 5 bytes left over, bytes 2 to 4
    // move to 0 to 2.
    std::memmove(input.units.data(), bytes + i, input.kept);
    return true;
}

// False at the end, or on an error (then input says which).
bool decode_more(TextInput& input) {
    input.units.resize(input.kept + units_block_size);
    for (;;) {
        // The new bytes go right behind the kept ones, so a cut character is whole again when
        // decoded.
        char* room = reinterpret_cast<char*>(input.units.data()) + input.kept;
        long got = input.raw.read(input.raw.context, room, units_block_size);
        if (got < 0) {
            input.raw_failed = true;
            return false;
        }
        if (got == 0) {
            input.malformed = input.kept > 0;  // an odd byte or a lone high surrogate at the end
            return false;
        }
        if (!decode_units(input, input.kept + static_cast<std::size_t>(got))) {
            input.malformed = true;
            return false;
        }
        // A read of a single byte may complete no character. Returning with no text would make
        // read_text give 0, which means the end, so another block is read instead.
        if (!input.text.empty()) return true;
    }
}

long read_text(void* context, char* buffer, std::size_t capacity) {
    TextInput& input = *static_cast<TextInput*>(context);
    if (!is_utf16(input.encoding)) return input.raw.read(input.raw.context, buffer, capacity);
    // More is decoded only once all text is handed out, because decode_units writes over it from
    // the start.
    if (input.text_used == input.text.size() && !decode_more(input)) {
        return input.malformed || input.raw_failed ? -1 : 0;
    }
    std::size_t count = input.text.size() - input.text_used;
    if (count > capacity) count = capacity;
    std::memcpy(buffer, input.text.data() + input.text_used, count);
    input.text_used += count;
    return static_cast<long>(count);
}

void put_unit(unsigned char* out, unsigned unit, TextEncoding encoding) {
    unsigned char high = static_cast<unsigned char>(unit >> 8);
    unsigned char low = static_cast<unsigned char>(unit);
    out[0] = encoding == TextEncoding::utf16_big_endian ? high : low;
    out[1] = encoding == TextEncoding::utf16_big_endian ? low : high;
}

// Length of the UTF-8 sequence a lead byte starts; 1 for a byte that starts none.
std::size_t sequence_length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xC0 && lead < 0xE0) return 2;
    return 1;
}

unsigned decode_sequence(const unsigned char* bytes, std::size_t length) {
    // Indexed by the sequence's length, to strip the length marker from the lead byte. E2 82 AC
    // has length 3: 2, then 0x82, then 0x20AC.
    static const unsigned lead_bits[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned code = bytes[0] & lead_bits[length];
    for (std::size_t i = 1; i < length; ++i) code = code << 6 | (bytes[i] & 0x3F);
    return code;
}

// Encodes whole sequences of data into units; returns the bytes used.
std::size_t encode_sequences(TextOutput& output, const unsigned char* data, std::size_t size) {
    // A one-byte character grows the most, to one unit of 2 bytes; a four-byte sequence becomes a
    // pair of the same size.
    output.units.resize(size * 2 + 4);
    unsigned char* out = output.units.data();
    std::size_t i = 0;
    while (i < size) {
        std::size_t length = sequence_length(data[i]);
        // The sequence goes on beyond data: the caller learns from the returned count that up to 3
        // bytes are left.
        if (i + length > size) break;
        unsigned code = length == 1 ? data[i] : decode_sequence(data + i, length);
        if (code >= 0x10000) {
            // The reverse of the step in decode_units: 0x1F600 less 0x10000 is 0xF600, whose upper
            // bits give D83D and lower ten bits DE00.
            put_unit(out, 0xD800 + ((code - 0x10000) >> 10), output.encoding);
            put_unit(out + 2, 0xDC00 + ((code - 0x10000) & 0x3FF), output.encoding);
            out += 4;
        } else {
            put_unit(out, code, output.encoding);
            out += 2;
        }
        i += length;
    }
    output.units.resize(static_cast<std::size_t>(out - output.units.data()));
    return i;
}

bool write_utf16(void* context, const char* data, std::size_t size) {
    TextOutput& output = *static_cast<TextOutput*>(context);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    // A sequence cut by the last write is completed first.
    while (output.kept_size > 0 && size > 0) {
        output.kept[output.kept_size++] = *bytes++;
        --size;
        // The lead byte in kept[0] tells how many bytes are needed. With E2 kept, 82 makes two of
        // three and AC completes it, so the character is written and the loop ends.
        if (output.kept_size < sequence_length(output.kept[0])) continue;
        encode_sequences(output, output.kept, output.kept_size);
        output.kept_size = 0;
        if (!output.raw.write(output.raw.context, reinterpret_cast<const char*>(output.units.data()),
                              output.units.size()))
            return false;
    }
    // The whole write went into a character that is still incomplete; there is nothing to put out
    // yet, which is no failure.
    if (output.kept_size > 0) return true;
    std::size_t used = encode_sequences(output, bytes, size);
    // encode_sequences stops only at a cut sequence, so at most 3 bytes remain and fit in kept.
    std::memcpy(output.kept, bytes + used, size - used);
    output.kept_size = size - used;
    return output.raw.write(output.raw.context, reinterpret_cast<const char*>(output.units.data()),
                            output.units.size());
}

}  // namespace

TextEncoding encoding_by_mark(const char* data, std::size_t size) {
    // The constants are chars like data: compared with the int 0xFF, a signed char would never
    // match.
    if (size >= 2 && data[0] == '\xFF' && data[1] == '\xFE') return TextEncoding::utf16_little_endian;
    if (size >= 2 && data[0] == '\xFE' && data[1] == '\xFF') return TextEncoding::utf16_big_endian;
    return TextEncoding::bytes;
}

bool has_utf32_mark(const char* data, std::size_t size) {
    // The marks contain zero bytes, so they are compared by length and not as C strings.
    return size >= 4 && (std::memcmp(data, "\xFF\xFE\0\0", 4) == 0 || std::memcmp(data, "\0\0\xFE\xFF", 4) == 0);
}

std::size_t utf8_mark_size(const char* data, std::size_t size) {
    return size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

Line line_past_mark(const Line& line) {
    std::size_t mark = utf8_mark_size(line.text, line.length);
    return Line{line.text + mark, line.length - mark, line.end};
}

void start_text_input(TextInput& input, ByteReader raw, TextEncoding encoding) {
    input = TextInput();
    input.raw = raw;
    input.encoding = encoding;
    if (!is_utf16(encoding)) return;
    // The mark is not decoded: its two bytes are passed over and the UTF-8 one stands for it.
    char mark[2];
    std::size_t skipped = 0;
    // A read may give fewer bytes than asked for. Both must be gone before decoding, or every
    // later unit would be put together from the wrong halves.
    while (skipped < 2) {
        long got = raw.read(raw.context, mark, 2 - skipped);
        if (got <= 0) break;
        skipped += static_cast<std::size_t>(got);
    }
    // The first read hands out these three bytes. Written through write_utf16 they become the unit
    // 0xFEFF, which is the mark in the output's byte order.
    input.text.assign({'\xEF', '\xBB', '\xBF'});
}

ByteReader text_input_reader(TextInput& input) {
    return ByteReader{read_text, &input};
}

ByteWriter text_output_writer(TextOutput& output, ByteWriter raw, TextEncoding encoding) {
    // The raw writer is returned itself, so output is left untouched and plain bytes cost no extra
    // step.
    if (!is_utf16(encoding)) return raw;
    output.raw = raw;
    output.encoding = encoding;
    return ByteWriter{write_utf16, &output};
}

bool start_text(TextStart& start, ByteReader raw) {
    if (!read_lead(start.lead, raw)) return false;
    // The lead must be read before this, as the mark is looked for in it; start_text_input then
    // passes over that mark, so its reader has to begin at the text's first byte.
    start.encoding = encoding_by_mark(start.lead.lead, start.lead.size);
    start_text_input(start.text, lead_reader(start.lead), start.encoding);
    return true;
}

ByteReader text_reader(TextStart& start) {
    return text_input_reader(start.text);
}

ByteReader lead_text_reader(LeadText& lead_text, const TextStart& start) {
    // The decoding state is lead_text's own, so this look does not move the position in
    // start.text.
    start_text_input(lead_text.text, lead_copy_reader(lead_text.bytes, start.lead), start.encoding);
    return text_input_reader(lead_text.text);
}
