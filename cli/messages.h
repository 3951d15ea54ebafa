#pragma once

// Every text the program shows, in UTF-8. Formats are converted to the
// console's encoding before their arguments are put in.

extern const char* const usage_part_one;
extern const char* const usage_part_two;
extern const char* const key_prompt;
extern const char* const key_prompt_blank;

extern const char* const summary_names_format;
extern const char* const summary_shift_format;
extern const char* const summary_frame_rate_format;

extern const char* const input_open_failed_format;
extern const char* const output_open_failed_format;
extern const char* const input_read_failed_format;
extern const char* const output_write_failed_format;
extern const char* const bad_time_shift_format;
extern const char* const bad_frame_rate_format;
extern const char* const script_malformed_format;
extern const char* const not_subtitles_format;
// The output's name, its format, the input's format.
extern const char* const other_format_output_format;
// The count, then the numbers of the first lines ("12, 40, 41, ...").
extern const char* const untimed_event_warning_format;
extern const char* const untimed_events_warning_format;

extern const char* const table_open_failed_format;
extern const char* const table_bad_line_format;
extern const char* const table_malformed_format;
extern const char* const table_was_decreases_format;
extern const char* const table_lines_ignored_format;
extern const char* const hard_table_title;
extern const char* const soft_table_title;

extern const char* const input_like_option_format;
extern const char* const output_like_option_format;
extern const char* const name_apart_from_options_format;
extern const char* const unknown_option_format;
// The extra arguments, each quoted.
extern const char* const extra_arguments_format;
extern const char* const outside_console_text;
extern const char* const one_point_hard_table_warning;
extern const char* const clamped_events_warning_format;

// What -a lines the times up with, what it found, and why it could not.
extern const char* const align_by_subtitles_format;
extern const char* const align_by_track_format;
extern const char* const align_by_speech_format;
extern const char* const alignment_table_title;
extern const char* const alignment_fit_format;
extern const char* const alignment_refused_format;
extern const char* const reference_unread_format;
extern const char* const reason_too_few_lines_format;
extern const char* const reason_poor_fit_format;
// The share of lines that start with speech, that share by chance, the points more needed.
extern const char* const reason_poor_speech_fit_format;
extern const char* const reason_too_many_breaks_format;

extern const char* const avi_open_failed_format;
extern const char* const avi_only_build_text;

extern const char* const reason_missing_text;
extern const char* const reason_no_permission_text;
extern const char* const reason_folder_text;
extern const char* const reason_disk_full_text;
extern const char* const reason_read_only_text;
extern const char* const reason_held_open_text;
extern const char* const reason_system_format;
extern const char* const reason_not_video_text;
extern const char* const reason_no_video_stream_text;
extern const char* const reason_damaged_video_text;
extern const char* const reason_unknown_format_text;
extern const char* const reason_timed_out_text;
extern const char* const reason_no_subtitle_track_text;
extern const char* const reason_platform_shows_no_track_text;
extern const char* const reason_no_audio_text;
extern const char* const reason_damaged_media_text;
// The package, twice.
extern const char* const reason_library_missing_format;
extern const char* const reason_no_media_reader_text;
extern const char* const reason_speech_failed_text;
extern const char* const reason_video_library_missing_format;
extern const char* const reason_empty_text;
extern const char* const reason_binary_text;
extern const char* const reason_no_subtitle_format_text;
extern const char* const reason_no_events_text;
extern const char* const reason_utf32_text;
