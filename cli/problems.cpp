#include "cli/problems.h"

#include "cli/console.h"
#include "cli/messages.h"

void print_file_problem(const FileProblem& problem) {
    switch (problem.kind) {
        case FileProblemKind::none: return;
        case FileProblemKind::missing: return print_problem(reason_missing_text);
        case FileProblemKind::no_permission: return print_problem(reason_no_permission_text);
        case FileProblemKind::folder: return print_problem(reason_folder_text);
        case FileProblemKind::disk_full: return print_problem(reason_disk_full_text);
        case FileProblemKind::read_only: return print_problem(reason_read_only_text);
        case FileProblemKind::held_open: return print_problem(reason_held_open_text);
        case FileProblemKind::closed_pipe: return print_problem(reason_closed_pipe_text);
        case FileProblemKind::other: return print_problem(reason_system_format, problem.system_text.c_str());
    }
}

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
    }
}
