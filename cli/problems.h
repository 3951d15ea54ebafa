#pragma once
#include "bytes/file_problem.h"
#include "retime/subtitle_format.h"
#include "video/media_read.h"
#include "video/video_probe.h"

// The line that says why, after the line that says what failed.
void print_file_problem(const FileProblem& problem);
// A pass's input read only in part: the file's reason, or the line too long to hold.
void print_read_problem(PassStatus status, const FileProblem& problem);
void print_video_problem(const VideoProbe& probe);
void print_media_problem(const MediaRead& read);
void print_no_subtitles_reason(NoSubtitles why);
