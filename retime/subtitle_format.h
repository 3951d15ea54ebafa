#pragma once
#include <cstddef>

#include "bytes/byte_stream.h"
#include "retime/pass_report.h"
#include "retime/shift_rule.h"

// Which format a subtitle file is in, by its content: files are often misnamed.
enum class SubtitleFormat { script, subrip, webvtt };

// By the first bytes of a file; whole when they are all of it.
SubtitleFormat detect_subtitle_format(const char* data, std::size_t size, bool whole);

// Retimes a subtitle file with the pass of its format.
PassReport rewrite_subtitle_file(ByteReader input, ByteWriter output, ShiftRule rule);
