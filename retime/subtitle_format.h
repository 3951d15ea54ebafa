#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "bytes/byte_stream.h"
#include "bytes/text_encoding.h"
#include "retime/format_table.h"
#include "retime/pass.h"

// Which format a subtitle file is in is told by its content: files are often misnamed.

// Why a file is no subtitle file.
enum class NoSubtitles {
    empty,      // no text at all, or only blanks
    binary,     // a NUL or another control byte that no text holds
    no_format,  // text, but no section line, no SubRip cue and no WEBVTT signature
    utf32,      // text in UTF-32, by its byte order mark, which nothing here reads
    bad_utf16,  // UTF-16 whose first block does not decode: an unpaired surrogate
};

// A subtitle file's start, looked at once: its encoding and its format.
struct SubtitleInput {
    TextStart start;
    SubtitleFormat format = SubtitleFormat::none;
    NoSubtitles why = NoSubtitles::no_format;  // when the format is none
};

// A new input, its lead's room left as it is (make_unique would clear all
// 64 KB, and a small file's run would touch every page of it).
std::unique_ptr<SubtitleInput> new_subtitle_input();

// Reads the first block to tell both. False on a read error. The input must
// stay where it is while the file is read.
bool open_subtitle_input(SubtitleInput& input, ByteReader raw);

// Retimes the whole file with the pass of its format, which must be one; helpers as in PassJob.
PassReport rewrite_subtitle_file(SubtitleInput& input, ByteWriter output, const ShiftRule& rule, int helpers = -1);

// The events' times of any subtitle file, in file order, read by the same rules
// and writing nothing. The report says what could not be read, as a rewrite's would.
struct EventList {
    PassReport report;
    SubtitleFormat format = SubtitleFormat::none;  // none: nothing was listed
    NoSubtitles why = NoSubtitles::no_format;
    bool bad_utf16 = false;  // the listing stopped at UTF-16 that does not decode
    std::vector<ListedEvent> events;
};

EventList list_subtitle_events(ByteReader raw);

// Whether a script has an events section, read up to the first and keeping nothing: the check
// before an output that cannot be taken back. True too when it cannot be read: the pass says why.
bool script_has_events_section(ByteReader raw);
