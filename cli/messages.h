#pragma once

// Every text the program shows, in UTF-8, in Russian (the program's own language)
// and in English. Formats are converted to the console's encoding before their
// arguments are put in.

struct Text {
    const char* russian;
    const char* english;
};

enum class Language { russian, english };

// Once, at start: the language every text is shown in from then on.
void choose_language(Language language);

// The text in the chosen language.
const char* words(const Text& text);

extern const Text usage_head;
extern const Text usage_files;
extern const Text usage_time_form;
extern const Text usage_time_lines;
extern const Text usage_video_form;
extern const Text usage_video_lines;
extern const Text usage_frame_rate_form;
extern const Text usage_frame_rate_lines;
extern const Text usage_align_form;
extern const Text usage_align_lines;
extern const Text usage_soft_table_form;
extern const Text usage_soft_table_lines;
extern const Text usage_hard_table_form;
extern const Text usage_hard_table_lines;
extern const Text usage_tail;
extern const Text key_prompt;
extern const char* const key_prompt_blank;

extern const Text summary_input_format;
extern const Text summary_names_format;
extern const Text summary_shift_format;
extern const Text summary_frame_rate_format;

extern const Text input_open_failed_format;
extern const Text output_open_failed_format;
extern const Text input_read_failed_format;
extern const Text output_write_failed_format;
extern const Text bad_time_shift_format;
// The shift written as one argument.
extern const Text shift_apart_format;
// The value written as one argument with the option.
extern const Text name_apart_format;
extern const Text rates_apart_format;
// The option as typed.
extern const Text name_missing_format;
extern const Text bad_frame_rate_format;
extern const Text script_malformed_format;
extern const Text not_subtitles_format;
// The output's name, its format, the input's format.
extern const Text other_format_output_format;
// The output's name, the format its extension names, the format it is written in.
extern const Text output_name_other_format_format;
// The count, then the numbers of the first lines ("12, 40, 41, ...").
extern const Text untimed_event_warning_format;
extern const Text untimed_events_warning_format;
// A frame-based file without its rate line.
extern const Text frame_rate_assumed_warning_text;

extern const Text table_open_failed_format;
extern const Text table_bad_line_format;
extern const Text table_malformed_format;
extern const Text table_was_decreases_format;
extern const Text table_lines_ignored_format;
extern const Text hard_table_title;
extern const Text soft_table_title;

extern const Text input_like_option_format;
extern const Text output_like_option_format;
extern const Text name_apart_from_options_format;
extern const Text unknown_option_format;
// The extra arguments, each quoted.
extern const Text extra_arguments_format;
extern const Text outside_console_text;
extern const Text one_point_hard_table_warning;
extern const Text clamped_events_warning_format;

extern const Text video_open_failed_format;
extern const Text avi_only_build_text;

extern const Text reason_missing_text;
extern const Text reason_no_permission_text;
extern const Text reason_folder_text;
extern const Text reason_disk_full_text;
extern const Text reason_read_only_text;
extern const Text reason_held_open_text;
extern const Text reason_line_too_long_text;
extern const Text out_of_memory_text;
extern const Text reason_system_format;
extern const Text reason_not_video_text;
extern const Text reason_no_video_stream_text;
extern const Text reason_damaged_video_text;
extern const Text reason_unknown_format_text;
extern const Text reason_timed_out_text;
extern const Text reason_empty_text;
extern const Text reason_binary_text;
extern const Text reason_no_subtitle_format_text;
extern const Text reason_no_events_text;

// What -a lines the times up with, what it found, and why it could not.
extern const Text align_by_subtitles_format;
extern const Text align_by_track_format;
extern const Text track_lines_format;
extern const Text track_no_language_text;
extern const Text track_forced_text;
extern const Text track_listed_format;
extern const Text align_by_speech_format;
extern const Text alignment_table_title;
extern const Text alignment_trust_format;
extern const Text alignment_speech_trust_format;
extern const Text alignment_outside_format;
extern const Text alignment_free_ratio_format;
extern const Text alignment_checked_text;
extern const Text alignment_refused_format;
extern const Text alignment_needs_file_format;
extern const Text reference_unread_format;
extern const Text reason_too_few_lines_format;
extern const Text reason_too_many_lines_format;
extern const Text reason_alignment_file_too_large_format;
extern const Text reason_too_few_close_format;
extern const Text reason_near_chance_format;
extern const Text reason_speech_too_few_close_format;
extern const Text reason_speech_near_chance_format;
// The first and last start of the third that chance does as well on.
extern const Text reason_part_near_chance_format;
extern const Text reason_speech_part_near_chance_format;
extern const Text reason_too_many_breaks_format;

extern const Text reason_no_subtitle_track_text;
extern const Text reason_no_such_track_format;
extern const Text reason_track_not_read_format;
extern const Text reason_index_without_sub_text;
extern const Text choice_needs_film_format;
extern const Text choice_needs_name_format;
extern const Text reason_platform_shows_no_track_text;
extern const Text reason_no_audio_text;
extern const Text reason_damaged_media_text;
// The package, twice.
extern const Text reason_library_missing_format;
extern const Text reason_video_library_missing_format;
extern const Text reason_no_media_reader_text;
extern const Text reason_speech_failed_text;
extern const Text reason_utf32_text;
extern const Text reason_bad_utf16_text;

// A folder as the input: the folders, the files skipped, the pairs of subtitles and films, the progress and the results.
extern const Text output_not_folder_format;
extern const Text output_is_input_folder_format;
extern const Text no_subtitle_files_format;
extern const Text skipped_not_subtitles_format;
extern const Text pairs_title;
// The subtitle, then its film.
extern const Text pair_format;
// The subtitle, then the folder of films.
extern const Text no_film_format;
// The subtitle, then both films.
extern const Text two_films_format;
extern const Text folder_progress_format;
extern const Text folder_film_progress_format;
extern const Text results_title;
extern const Text result_done_format;
extern const Text result_warnings_format;
// The file, then the last line that said why.
extern const Text result_refused_format;
extern const Text result_not_subtitles_format;
extern const Text result_no_film_format;
extern const Text results_total_format;
