/*
 * Turns the outcome of reading a file, a media container, a subtitle text or a video into the one
 * reason line printed for it. Each function switches over a status; outcomes that are no failure,
 * or that are told elsewhere, print nothing. The read, media and video functions pass plain file
 * trouble on to print_file_problem, so it is worded the same wherever it arises.
 */
#include "cli/problems.h"

#include "cli/console.h"
#include "cli/messages.h"

void print_file_problem(const FileProblem& problem) {
    // There is no default, so a compiler that checks switches over enums can point out a new kind
    // that has no words yet.
    switch (problem.kind) {
        case FileProblemKind::none: return;
        case FileProblemKind::missing: return print_problem(reason_missing_text);
        case FileProblemKind::no_permission: return print_problem(reason_no_permission_text);
        case FileProblemKind::folder: return print_problem(reason_folder_text);
        case FileProblemKind::disk_full: return print_problem(reason_disk_full_text);
        case FileProblemKind::read_only: return print_problem(reason_read_only_text);
        case FileProblemKind::held_open: return print_problem(reason_held_open_text);
        case FileProblemKind::closed_pipe: return;  // the run stops without a word, as the pipe's other programs do
        // The system's words go in as a value for the format and not as the format itself, so a
        // percent sign in them is not taken for a conversion.
        case FileProblemKind::other: return print_problem(reason_system_format, problem.system_text.c_str());
    }
}

// Only an overlong line has words of its own. The other statuses leave the switch and are told by
// the file problem, which prints nothing when its kind is none.
void print_read_problem(PassStatus status, const FileProblem& problem) {
    switch (status) {
        case PassStatus::line_too_long: return print_problem(reason_line_too_long_text);
        case PassStatus::read_failed:
        case PassStatus::write_failed:
        case PassStatus::finished: break;
    }
    print_file_problem(problem);
}

void print_media_problem(const MediaRead& read) {
    switch (read.status) {
        case MediaStatus::found:
        // Neither a track that was found nor a run that was stopped is a failure to explain.
        case MediaStatus::stopped: return;
        case MediaStatus::file_problem: return print_file_problem(read.problem);
        case MediaStatus::not_video: return print_problem(reason_not_video_text);
        case MediaStatus::unknown_format: return print_problem(reason_unknown_format_text);
        case MediaStatus::no_subtitle_track: return print_problem(reason_no_subtitle_track_text);
        // Told with the track asked for, where it is known.
        case MediaStatus::no_such_track:
        case MediaStatus::track_not_read: return;
        case MediaStatus::index_without_sub: return print_problem(reason_index_without_sub_text);
        case MediaStatus::platform_shows_none: return print_problem(reason_platform_shows_no_track_text);
        case MediaStatus::no_audio_stream: return print_problem(reason_no_audio_text);
        case MediaStatus::damaged: return print_problem(reason_damaged_media_text);
        case MediaStatus::timed_out: return print_problem(reason_timed_out_text);
        // The package is passed twice because the format has two places for it; the arguments and
        // the format must change together, in both languages.
        case MediaStatus::library_missing: return print_problem(reason_library_missing_format, read.package, read.package);
        case MediaStatus::not_in_build: return print_problem(reason_no_media_reader_text);
    }
}

// Every value here has a text, as there is no value for success: call it only once it is known
// that no subtitles were found.
void print_no_subtitles_reason(NoSubtitles why) {
    switch (why) {
        case NoSubtitles::empty: return print_problem(reason_empty_text);
        case NoSubtitles::binary: return print_problem(reason_binary_text);
        case NoSubtitles::utf32: return print_problem(reason_utf32_text);
        case NoSubtitles::bad_utf16: return print_problem(reason_bad_utf16_text);
        case NoSubtitles::no_format: return print_problem(reason_no_subtitle_format_text);
    }
}

// Shares the texts for a file that is no video, an unknown format and a timeout with
// print_media_problem, while damage is worded for video alone.
void print_video_problem(const VideoProbe& probe) {
    switch (probe.status) {
        case VideoStatus::found: return;
        case VideoStatus::file_problem: return print_file_problem(probe.problem);
        case VideoStatus::not_video: return print_problem(reason_not_video_text);
        case VideoStatus::no_video_stream: return print_problem(reason_no_video_stream_text);
        case VideoStatus::damaged: return print_problem(reason_damaged_video_text);
        case VideoStatus::unknown_format: return print_problem(reason_unknown_format_text);
        case VideoStatus::avi_only: return print_problem(avi_only_build_text);
        case VideoStatus::timed_out: return print_problem(reason_timed_out_text);
        // Unlike the media message, this format takes the package once.
        case VideoStatus::library_missing: return print_problem(reason_video_library_missing_format, probe.package);
    }
}
