#pragma once
#include <cstddef>
#include <vector>

#include "bytes/byte_stream.h"
#include "bytes/text_encoding.h"
#include "retime/pass.h"

// Which format a subtitle file is in, by its content: files are often misnamed.
enum class SubtitleFormat { script, subrip, webvtt };

// A subtitle file's start, looked at once: its encoding and its format.
struct SubtitleInput {
    TextStart start;
    SubtitleFormat format = SubtitleFormat::script;
};

// Reads the first block to tell both. False on a read error. The input must
// stay where it is while the file is read.
bool open_subtitle_input(SubtitleInput& input, ByteReader raw);

// Retimes the whole file with the pass of its format.
PassReport rewrite_subtitle_file(SubtitleInput& input, ByteWriter output, const ShiftRule& rule);

// The events' times of any subtitle file, in file order, read by the same rules
// and writing nothing. The report says what could not be read, as a rewrite's would.
struct EventList {
    PassReport report;
    SubtitleFormat format = SubtitleFormat::script;
    TextEncoding encoding = TextEncoding::bytes;
    std::vector<ListedEvent> events;
};

EventList list_subtitle_events(ByteReader raw);
