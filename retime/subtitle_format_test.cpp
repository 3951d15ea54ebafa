/*
 * Tells subtitle formats apart by a file's first bytes and checks that rewriting and listing then
 * follow the format that was told. The cases run on in-memory streams and are mostly rows of a
 * table, each with its own source, so no state passes from one to the next. The rewriting tests
 * open the input and then hand the same object to the rewrite, since the start already read lives
 * in it. The last test holds the quick search for a script's events section against what a full
 * listing reports, so that the two cannot drift apart.
 */
#include "retime/subtitle_format.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bytes/lead_reader.h"
#include "tests/memory_streams.h"

namespace {

// ASCII text as UTF-16 with its byte order mark.
std::string utf16(const std::string& text, bool big_end_first) {
    // The mark U+FEFF written in the byte order asked for: FE FF with the big end first, FF FE
    // with the little end first.
    std::string bytes = big_end_first ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : text) {
        // The high byte is zero, so '1' becomes 00 31 or 31 00. This holds for ASCII only: the
        // three bytes of a UTF-8 mark would come out as three separate characters. The braces
        // build a string of exactly two characters, so the NUL is kept.
        bytes += big_end_first ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
}

}  // namespace

// Each row is only opened, not rewritten, so what is tested is the format told from the first
// block.
TEST(SubtitleFormat, IsKnownByTheFirstLines) {
    struct Case {
        const char* name;
        std::string data;
        // False when the last line of data must not end within the first block. The loop then adds
        // lead_capacity blanks to it. A timing line, a section line or a MicroDVD line is expected
        // to give no format in that case, while "WEBVTT" is still known, as a blank after the
        // signature is enough.
        bool whole;
        SubtitleFormat format;
    };
    const SubtitleFormat vtt = SubtitleFormat::webvtt, srt = SubtitleFormat::subrip, ass = SubtitleFormat::script,
                         mpl = SubtitleFormat::mpl2, sub = SubtitleFormat::microdvd, none = SubtitleFormat::none;
    // Some literals are split in two because a hex escape takes in every hex digit after it:
    // "\xBF" followed directly by "1", or "\x1A" by "E", would be read as one longer escape. The
    // row with a NUL gives its length, 10, since a string made from the bare literal would stop
    // before the NUL.
    const Case cases[] = {
        {"the signature alone", "WEBVTT\n\n00:01.000 --> 00:02.000\nx\n", true, vtt},
        {"the signature and text, a mark", "\xEF\xBB\xBFWEBVTT - A title\r\n", true, vtt},
        {"a tab after the signature", "WEBVTT\tx", true, vtt},
        {"nothing but the signature", "WEBVTT", true, vtt},
        {"the signature on a line with more", "WEBVTTX\n", true, none},
        {"the signature in small letters", "webvtt\n", true, none},
        {"the signature not first", " WEBVTT\n", true, none},
        {"a cue", "1\n00:00:01,000 --> 00:00:02,000\nHello\n", true, srt},
        {"blank lines first", "\n\r\n  \n1\r\n00:00:01,000 --> 00:00:02,000\r\n", true, srt},
        {"a mark first", "\xEF\xBB\xBF" "1\n00:00:01,000 --> 00:00:02,000\n", true, srt},
        {"CR only", "1\r00:00:01,000 --> 00:00:02,000\rx", true, srt},
        {"dots and coordinates", "5 \n00:00:44.353 --> 00:00:46.328  X1:243 X2:478\n", true, srt},
        {"a cue at the very end", "1\n00:00:01,000 --> 00:00:02,000", true, srt},
        {"a timing line that may go on", "1\n00:00:01,000 --> 00:00:02,000", false, none},
        {"a signature line that goes on", "WEBVTT", false, vtt},
        {"UTF-16, little end first", utf16("WEBVTT\n", false), true, vtt},
        {"UTF-16, big end first", utf16("1\n0:01.00 --> 0:02.00\n", true), true, srt},
        {"no timing line after the number", "1\nHello\n", true, none},
        {"a blank line between", "1\n\n00:00:01,000 --> 00:00:02,000\n", true, srt},
        {"no number", "x1\n00:00:01,000 --> 00:00:02,000\n", true, srt},
        {"cues without numbers", "00:00:01,000 --> 00:00:02,000\nHello\n", true, srt},
        {"a timing line that cannot be read", "1\n00:00:0x,000 --> 00:00:02,000\n", true, srt},
        {"a mangled arrow", "1\n00:00:01,000 - > 00:00:02,000\n", true, srt},
        {"a WebVTT cue with no signature: SubRip that cannot be read", "1\n00:01.000 --> 00:02.000\n", true, srt},
        {"a number and a line with no arrow", "1\n00:00:01,000 - 00:00:02,000\n", true, none},
        {"a script", "[Script Info]\r\nTitle: 1\r\n", true, ass},
        {"a section line further on", "; written by hand\n\n [V4+ Styles] \n", true, ass},
        {"a section line that goes on", "; x\n[Fonts]", false, none},
        {"MPL2", "[10][25]Hello|World\n[30][45]x\n", true, mpl},
        {"MPL2 whose text ends in a bracket, after blank lines", "\n \n[0][25][music]\n", true, mpl},
        {"MPL2 without its end time is no format", "[10][]x\n", true, none},
        {"MicroDVD with its rate line", "{1}{1}23.976\r\n{25}{50}x\r\n", true, sub},
        {"MicroDVD with a mark and tags", "\xEF\xBB\xBF{0}{25}{y:i}x|y\n", true, sub},
        {"a MicroDVD line that may go on", "{1}{2}x", false, none},
        {"braces not first", "x\n{1}{2}y\n", true, none},
        {"plain text", "hello\nworld\n", true, none},
        {"nothing", "", true, none},
        {"the end of the text before the cue", "1\x1A\n00:00:01,000 --> 00:00:02,000\n", true, none},
        {"a NUL", std::string("[Events]\n\0", 10), true, none},
        {"text that ends where more follows, as Matroska begins", "\x1A" "E\xDF\xA3 matroska", true, none},
        {"text that ends at the end", "1\n00:00:01,000 --> 00:00:02,000\nx\n\x1A\x1A", true, srt},
    };
    for (const Case& c : cases) {
        // A line that goes on past the first block: its end is not seen when the format is told.
        std::string data = c.whole ? c.data : c.data + std::string(lead_capacity, ' ') + "x\n";
        MemorySource source;
        source.data = data;
        // The input holds the room for the whole lead, so it goes on the heap and not on the
        // test's stack.
        auto input = std::make_unique<SubtitleInput>();
        // A failed open ends the test, as the format would then tell nothing. A wrong format only
        // marks its row, and the rest still run.
        ASSERT_TRUE(open_subtitle_input(*input, memory_reader(source))) << c.name;
        EXPECT_EQ(input->format, c.format) << c.name;
    }
}

TEST(SubtitleFormat, BinaryIsANulASignatureOrControlBytesAllThrough) {
    // A good SubRip cue goes into every row, so data not taken for binary has a format to be known
    // by, and a wrong verdict shows either way.
    const std::string cue = "1\n00:00:01,000 --> 00:00:02,000\nx\n";
    // 0x47 starts every packet of a transport stream, 188 bytes apart, or 192 with a time stamp before each
    std::string packets = std::string(400, 'x'), stamped = std::string(400, 'x');
    // Three sync bytes, at 0, 188 and 376, are the fewest here that are expected to make a stream.
    for (std::size_t at : {0, 188, 376}) packets[at] = 0x47;
    // The same three, 192 apart, the first at 4 because a time stamp of four bytes stands before
    // each packet.
    for (std::size_t at : {4, 196, 388}) stamped[at] = 0x47;
    // Bytes 0 to 375 leave out the sync byte at 376, so only those at 0 and 188 remain. The row
    // adds a line end there, which is no sync byte either.
    std::string two_packets = packets.substr(0, 376);
    std::string a_few = cue, all_through = cue, many_in_a_long_text = cue + std::string(2000, 'x');
    // Four stray control bytes in a text of 46 bytes are still borne; the five of the next line,
    // in 49 bytes, are not.
    for (int i = 0; i < 4; ++i) a_few += "\x02x\n";
    for (int i = 0; i < 5; ++i) all_through += "\x02x\n";
    // The text is now 34 + 2000 + 32 = 2066 bytes, and 2066 / 64 gives 32, just as many as it
    // holds. The row "more" adds one: 33 control bytes in 2067, where 32 is still the most.
    // Changing the cue or the 2000 moves this edge.
    for (int i = 0; i < 32; ++i) many_in_a_long_text += "\x1C";  // one in 64 bytes, and no more
    struct Case {
        const char* name;
        std::string data;
        bool binary;
    };
    // The signature rows hold no NUL and at most two control bytes, so that only the signature can
    // make them binary. That is why the MP4 box has blanks for its size, where a real one would
    // mostly have NULs.
    const Case cases[] = {
        {"a NUL", cue + std::string(1, '\0'), true},
        {"Matroska", "\x1A\x45\xDF\xA3" + cue, true},
        {"RIFF", "RIFF" + cue, true},
        {"an MP4's first box", "\x20\x20\x20\x20" "ftypisom" + cue, true},
        {"Ogg", "OggS" + cue, true},
        {"ID3", "ID3" + cue, true},
        {"FLAC", "fLaC" + cue, true},
        {"PNG", "\x89PNG\r\n\x1A\n" + cue, true},
        {"ZIP", "PK\x03\x04" + cue, true},
        {"an empty ZIP", "PK\x05\x06" + cue, true},
        {"a transport stream", packets + cue, true},
        {"a transport stream with time stamps", stamped + cue, true},
        {"two sync bytes are no stream", two_packets + "\n" + cue, false},
        {"a signature further on", cue + "RIFF\n", false},
        {"a few stray control bytes", a_few, false},
        {"more than a few, in a short text", all_through, true},
        {"a few in every 64 bytes of a long text", many_in_a_long_text, false},
        {"more", many_in_a_long_text + "\x1C", true},
        {"UTF-16 with a NUL", utf16(cue + std::string(1, '\0'), false), true},
        {"UTF-16 with a stray control byte", utf16(cue + "\x02", true), false},
        {"UTF-16 with control bytes all through", utf16(all_through, false), true},
    };
    for (const Case& c : cases) {
        MemorySource source;
        source.data = c.data;
        auto input = std::make_unique<SubtitleInput>();
        ASSERT_TRUE(open_subtitle_input(*input, memory_reader(source))) << c.name;
        // The reason has a meaning only when the format is none, so it is compared for the binary
        // rows alone.
        if (c.binary) {
            EXPECT_EQ(input->format, SubtitleFormat::none) << c.name;
            EXPECT_EQ(input->why, NoSubtitles::binary) << c.name;
        } else {
            EXPECT_EQ(input->format, SubtitleFormat::subrip) << c.name;
        }
    }
}

namespace {

// The source stays the caller's, so a test can set its chunk or make it fail beforehand. The data
// must have a format unless the open is to fail, as the rewrite needs one.
PassReport rewrite_in_memory(MemorySource& source, MemorySink& sink, TimeValue shift) {
    auto input = std::make_unique<SubtitleInput>();
    if (!open_subtitle_input(*input, memory_reader(source))) {
        PassReport report;
        // A failed open gives no report of its own; one is made here, so that callers see a read
        // error in the same way whether it comes at the open or in the pass.
        report.status = PassStatus::read_failed;
        return report;
    }
    // The input is freed only after the rewrite has returned, so it stays in place for as long as
    // the file is read.
    return rewrite_subtitle_file(*input, memory_writer(sink), constant_shift_rule(shift));
}

std::string rewritten(const std::string& input, TimeValue shift, std::size_t chunk, PassStatus& status) {
    MemorySource source;
    source.data = input;
    source.chunk = chunk;
    MemorySink sink;
    status = rewrite_in_memory(source, sink, shift).status;
    return sink.data;
}

}  // namespace

TEST(RewriteSubtitleFile, EachFormatGoesThroughItsOwnPass) {
    struct Case {
        std::string input;
        std::string output;
    };
    // The shift of 1000 moves each time by one second. SubRip and WebVTT keep their LF line ends,
    // but the script comes out with CR LF. It has no Format line either, so its start and end are
    // taken from the second and third fields.
    const Case cases[] = {
        {"1\n00:00:01,000 --> 00:00:02,000\nx\n", "1\n00:00:02,000 --> 00:00:03,000\nx\n"},
        {"WEBVTT\n\n00:01.000 --> 00:02.000\nx\n", "WEBVTT\n\n00:02.000 --> 00:03.000\nx\n"},
        {"[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,A,,0,0,0,,x\n",
         "[Events]\r\nDialogue: 0,0:00:02.00,0:00:03.00,A,,0,0,0,,x\r\n"},
    };
    for (const Case& c : cases) {
        PassStatus status;
        EXPECT_EQ(rewritten(c.input, 1000, 5, status), c.output);
        EXPECT_EQ(status, PassStatus::finished);
    }
}

TEST(RewriteSubtitleFile, AFileLongerThanTheLeadIsReadWhole) {
    std::string input = "1\n00:00:01,000 --> 00:00:02,000\n", output = "1\n00:00:02,000 --> 00:00:03,000\n";
    // One line of cue text as long as the lead pushes the second cue past the first block. That
    // cue is moved only if the pass reads on from where the lead ends.
    std::string text(lead_capacity, 'x');
    input += text + "\n\n2\n00:00:03,000 --> 00:00:04,000\nend\n";
    output += text + "\n\n2\n00:00:04,000 --> 00:00:05,000\nend\n";
    PassStatus status;
    EXPECT_EQ(rewritten(input, 1000, 4000, status), output);
    EXPECT_EQ(status, PassStatus::finished);
}

TEST(RewriteSubtitleFile, AReadErrorInTheFirstBytesFailsThePass) {
    MemorySource source;
    source.data = "1\n00:00:01,000 --> 00:00:02,000\n";
    // The data is a whole cue that would be known as SubRip, so only the read error can make the
    // pass fail.
    source.fail_at_end = true;
    MemorySink sink;
    EXPECT_EQ(rewrite_in_memory(source, sink, 0).status, PassStatus::read_failed);
}

namespace {

struct ListingCase {
    const char* name;
    std::string text;
    SubtitleFormat format;
    // The lines, counted from 1, of the four events that can be read: for SubRip and WebVTT the
    // timing line, not the cue's number or text.
    std::vector<long> line_numbers;
    long untimed_line;
};

EventList listed(const std::string& bytes) {
    MemorySource source;
    source.data = bytes;
    source.chunk = 7;
    return list_subtitle_events(memory_reader(source));
}

}  // namespace

TEST(ListSubtitleEvents, GivesTheSameEventsForEveryFormatAndEncoding) {
    // The same five events, the third written so that it cannot be read; the
    // rest, in milliseconds, as every format holds them.
    const EventTimes expected[] = {{1000, 3500}, {59990, 60500}, {90250, 150000}, {130000, 132340}};
    // All times are whole hundredths of a second, so scripts and frames at 100 a second hold them
    // exactly: frame 9025 is 90.25 seconds, or 90250. The script's Comment line counts as an
    // event, while the timestamp within WebVTT text and MicroDVD's rate line do not.
    const ListingCase cases[] = {
        {"SSA/ASS",
         "[Script Info]\nTitle: x\n\n[Events]\nFormat: Layer, Start, End, Style, Text\n"
         "Dialogue: 0,0:00:01.00,0:00:03.50,A,x\nDialogue: 0,0:00:59.99,0:01:00.50,A,x\n"
         "Dialogue: 0,0:00:0x.00,0:00:05.00,A,x\nComment: 0,0:01:30.25,0:02:30.00,A,x\n"
         "Dialogue: 0,0:02:10.00,0:02:12.34,A,x\n",
         SubtitleFormat::script, {6, 7, 9, 10}, 8},
        {"SubRip",
         "1\n00:00:01,000 --> 00:00:03,500\na\n\n2\n00:00:59,990 --> 00:01:00,500\nb\n\n"
         "3\n00:00:0x,000 --> 00:00:05,000\nc\n\n4\n00:01:30,250 --> 00:02:30,000\nd\n\n"
         "5\n00:02:10,000 --> 00:02:12,340\ne\n",
         SubtitleFormat::subrip, {2, 6, 14, 18}, 10},
        {"WebVTT",
         "WEBVTT\n\n00:01.000 --> 00:03.500\na\n\n00:59.990 --> 01:00.500\nb\n\n00:0x.000 --> 00:05.000\nc\n\n"
         "00:01:30.250 --> 00:02:30.000\nd <00:01:40.000>e\n\n00:02:10.000 --> 00:02:12.340\n",
         SubtitleFormat::webvtt, {3, 6, 12, 15}, 9},
        {"MicroDVD at 100 frames a second, its rate line no event",
         "{1}{1}100\n{100}{350}a\n{5999}{6050}b\n{9x}{500}c\n{9025}{15000}d\n{13000}{13234}e\n",
         SubtitleFormat::microdvd, {2, 3, 5, 6}, 4},
    };
    for (const ListingCase& c : cases) {
        // 0 is the text as it stands, 1 UTF-16 with the little end first, 2 with the big end
        // first. Line numbers must come out the same in all three.
        for (int encoding = 0; encoding < 3; ++encoding) {
            std::string bytes = encoding == 0 ? c.text : utf16(c.text, encoding == 2);
            EventList list = listed(bytes);
            const char* encoding_name = encoding == 0 ? "bytes" : encoding == 1 ? "UTF-16 LE" : "UTF-16 BE";
            EXPECT_EQ(list.report.status, PassStatus::finished) << c.name << ", " << encoding_name;
            EXPECT_EQ(list.format, c.format) << c.name << ", " << encoding_name;
            // Must stop the test, since the loop below reads four events and a shorter list would
            // be read past its end.
            ASSERT_EQ(list.events.size(), 4u) << c.name << ", " << encoding_name;
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(list.events[i].times.start, expected[i].start) << c.name << ", " << encoding_name << ", " << i;
                EXPECT_EQ(list.events[i].times.end, expected[i].end) << c.name << ", " << encoding_name << ", " << i;
                EXPECT_EQ(list.events[i].line_number, c.line_numbers[i]) << c.name << ", " << encoding_name << ", " << i;
            }
            EXPECT_EQ(list.report.untimed_lines, 1) << c.name << ", " << encoding_name;
            EXPECT_EQ(list.report.untimed_line_numbers[0], c.untimed_line) << c.name << ", " << encoding_name;
        }
    }
}

TEST(ListSubtitleEvents, ReportsAScriptWithNoEventsAndAReadError) {
    EventList none = listed("[Script Info]\nTitle: x\n");
    EXPECT_TRUE(none.report.no_events_section);
    EXPECT_TRUE(none.events.empty());

    MemorySource failing;
    failing.data = "1\n00:00:01,000 --> 00:00:02,000\n";
    failing.fail_at_end = true;
    EXPECT_EQ(list_subtitle_events(memory_reader(failing)).report.status, PassStatus::read_failed);
}

TEST(ScriptHasEventsSection, FindsTheSectionAsThePassDoesAndReadsNoFurther) {
    std::string header = "[Script Info]\r\nTitle: x\r\n";
    std::string long_header;
    // 5000 lines of 43 bytes make 215000 bytes, well over the 64 KB of the lead, and twice that in
    // UTF-16.
    for (int i = 0; i < 5000; ++i) long_header += "; a note in the header, before the events\r\n";  // past the first block
    struct Case {
        std::string text;
        bool has;
    };
    // The name counts in any case and with blanks around the brackets, but not with text after
    // them. An event line without its section does not count, and a lone CR ends a line.
    const Case cases[] = {
        {header + "[Events]\r\nFormat: Start, End\r\n", true},
        {header + " \t[EVENTS] \r\n", true},
        {header + "[V4+ Styles]\r\n" + long_header + "[events]\n", true},
        {header + "[Events]x\r\n[Fonts]\r\n", false},
        {header + "Dialogue: 0,0:00:01.00,0:00:02.00,A\r\n", false},
        {header + long_header + "\x1A[Events]\r\n", false},  // past the end of the text
        {header + "x\r[Events]\r", true},
        {"[Events]\r\nFormat: Start, End\r\n", true},  // in UTF-16 right after the mark
    };
    for (const Case& c : cases) {
        for (int encoding = 0; encoding < 2; ++encoding) {
            MemorySource source;
            source.data = encoding == 0 ? c.text : utf16(c.text, false);
            source.chunk = 4096;
            EXPECT_EQ(script_has_events_section(memory_reader(source)), c.has) << c.text.substr(0, 80) << encoding;
        }
        // The listing must come to the opposite flag for the same text, or the check would let
        // through a script in which the pass finds no section.
        EXPECT_EQ(listed(c.text).report.no_events_section, !c.has) << c.text.substr(0, 80);
    }
    // A UTF-8 mark before the first line only, as the pass reads it.
    for (const auto& [text, has] : {std::pair<std::string, bool>{"\xEF\xBB\xBF[Events]\r\n", true},
                                    std::pair<std::string, bool>{header + "\xEF\xBB\xBF[Events]\r\n", false}}) {
        MemorySource source;
        source.data = text;
        EXPECT_EQ(script_has_events_section(memory_reader(source)), has) << text;
        EXPECT_EQ(listed(text).report.no_events_section, !has) << text;
    }
    // A large script's events are not read to find their section.
    std::string events;
    // 58 bytes a line make 5.8 MB of events. The bound of 256 KB below leaves room for reading
    // ahead in blocks, but not for going through them.
    for (int i = 0; i < 100000; ++i) events += "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,A line\r\n";
    MemorySource large;
    large.data = header + "[Events]\r\nFormat: Layer, Start, End\r\n" + events;
    large.chunk = 4096;
    EXPECT_TRUE(script_has_events_section(memory_reader(large)));
    EXPECT_LT(large.position, std::size_t{256 * 1024});

    MemorySource failing;
    // The header has no events section, so the answer true can come only from the read error.
    failing.data = header;
    failing.fail_at_end = true;
    EXPECT_TRUE(script_has_events_section(memory_reader(failing)));  // the pass says why it fails
}
