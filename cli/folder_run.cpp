#include "cli/folder_run.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pthread.h>

#include "bytes/files.h"
#include "bytes/folders.h"
#include "bytes/interruption.h"
#include "bytes/processors.h"
#include "cli/console.h"
#include "cli/file_names.h"
#include "cli/messages.h"
#include "cli/problems.h"
#include "cli/reference_choice.h"
#include "cli/run.h"
#include "cli/settle_alignment.h"
#include "retime/subtitle_format.h"

namespace {

// Each file at work holds its own buffers and, with -a, its text and events; a film's
// sound is decoded as it is read and only its spans are kept. So few are at work at once.
const int most_files_at_once = 8;
// Each worker's temporary output, and the main thread's, is removed on a stop.
static_assert(most_files_at_once + 1 <= most_watched_threads);

enum class Verdict { waiting, done, warnings, refused, not_subtitles, no_film };

struct FolderFile {
    std::string name;  // in the input folder
    Verdict verdict = Verdict::waiting;
    int status = EXIT_SUCCESS;
    ConsoleCapture printed;
};

// A film read once for its files; without a film of its own, one file.
struct Job {
    std::string film;
    std::vector<int> files;
};

struct FolderWork {
    RunSettings base;  // settled where the option is the same for every file
    std::string input_folder;
    std::string output_folder;
    std::string film_choice;  // -a's choice of a track or the speech, as written before each film's name ("eng:")
    const AlignmentReference* reference = nullptr;  // -a's, read once for all
    std::vector<FolderFile> files;
    std::vector<Job> jobs;
    std::size_t next_job = 0;
    int files_done = 0;
    std::string current_film;
    std::mutex lock;
    std::condition_variable changed;
};

char lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_ascii_alphanumeric(char c) {
    char lower = lower_ascii(c);
    return (lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9');
}

std::string stem_of(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Films are told by their names: a folder of them holds covers and notes too.
bool is_film_name(const std::string& name) {
    static const char* const extensions[] = {"avi", "mkv", "mp4", "m4v", "mov", "webm", "ts",  "m2ts",
                                             "mts", "mpg", "mpeg", "ogv", "ogg", "wmv", "flv", "3gp"};
    std::string extension = extension_of(name);
    return std::any_of(std::begin(extensions), std::end(extensions), [&](const char* e) { return extension == e; });
}

// "ep01.ru.srt" and "ep01 - Pilot.srt" begin with the film "ep01.mkv"; "ep010.srt" does not.
// Letters in either case, as Windows names them.
bool begins_with_film(const std::string& subtitle, const std::string& film) {
    std::string stem = stem_of(film);
    if (stem.empty() || subtitle.size() <= stem.size()) return false;
    for (std::size_t i = 0; i < stem.size(); ++i) {
        if (lower_ascii(subtitle[i]) != lower_ascii(stem[i])) return false;
    }
    return !is_ascii_alphanumeric(subtitle[stem.size()]);
}

bool is_film_option(const OptionRequest& request) {
    return request.kind == OptionKind::align || request.kind == OptionKind::video_shift;
}

// The output a folder is written to: a folder, and not the one read.
bool output_folder_accepted(const RunSettings& settings) {
    const std::string& output = settings.output_name;
    if (names_standard_output(output) || (!is_folder(output) && is_present(output))) {
        print_problem(output_not_folder_format, output.c_str());
        return false;
    }
    if (same_folder(settings.input_name, output)) {
        print_problem(output_is_input_folder_format, output.c_str());
        return false;
    }
    return true;
}

bool listed(const std::string& folder, FolderListing& listing) {
    listing = list_folder(folder);
    if (listing.read) return true;
    print_problem(input_open_failed_format, folder.c_str());
    print_file_problem(listing.problem);
    return false;
}

// A file that cannot be opened or read is worked on and refused as a single run refuses it.
bool holds_subtitles(const std::string& path, NoSubtitles& why) {
    InputFile file;
    if (!open_input_file(path, file)) return true;
    std::unique_ptr<SubtitleInput> subtitles = new_subtitle_input();
    bool opened = open_subtitle_input(*subtitles, input_file_reader(file));
    close_input_file(file);
    why = subtitles->why;
    return !opened || subtitles->format != SubtitleFormat::none;
}

// The input folder's files, those without subtitles named and set aside.
void take_files(FolderWork& work, const FolderListing& listing, bool films_here) {
    for (const std::string& name : listing.names) {
        if (films_here && is_film_name(name)) continue;
        FolderFile file;
        file.name = name;
        NoSubtitles why = NoSubtitles::no_format;
        if (!holds_subtitles(path_in_folder(work.input_folder, name), why)) {
            file.verdict = Verdict::not_subtitles;
            print_problem(skipped_not_subtitles_format, name.c_str());
            print_no_subtitles_reason(why);
        }
        work.files.push_back(std::move(file));
    }
}

// Each subtitle with the one film its name begins with; those with none, or two, are named and set aside.
void pair_with_films(FolderWork& work, const std::string& films_folder, const FolderListing& films) {
    std::vector<std::string> names;
    for (const std::string& name : films.names) {
        if (is_film_name(name)) names.push_back(name);
    }
    bool titled = false;
    for (std::size_t i = 0; i < work.files.size(); ++i) {
        FolderFile& file = work.files[i];
        if (file.verdict != Verdict::waiting) continue;
        std::vector<std::string> fitting;
        for (const std::string& film : names) {
            if (begins_with_film(file.name, film)) fitting.push_back(film);
        }
        if (fitting.size() != 1) {
            file.verdict = Verdict::no_film;
            file.status = status_failed;
            if (fitting.empty()) print_problem(no_film_format, file.name.c_str(), films_folder.c_str());
            else print_problem(two_films_format, file.name.c_str(), fitting[0].c_str(), fitting[1].c_str());
            continue;
        }
        if (!titled) print_report(pairs_title);
        titled = true;
        print_report(pair_format, file.name.c_str(), fitting[0].c_str());
        std::string film = path_in_folder(films_folder, fitting[0]);
        auto job = std::find_if(work.jobs.begin(), work.jobs.end(), [&](const Job& j) { return j.film == film; });
        if (job == work.jobs.end()) job = work.jobs.insert(work.jobs.end(), Job{film, {}});
        job->files.push_back(static_cast<int>(i));
    }
}

void one_job_a_file(FolderWork& work) {
    for (std::size_t i = 0; i < work.files.size(); ++i) {
        if (work.files[i].verdict == Verdict::waiting) work.jobs.push_back(Job{"", {static_cast<int>(i)}});
    }
}

// A warning printed beside a finished file makes it done with warnings, whatever its status.
Verdict verdict_of(int status, const ConsoleCapture& printed) {
    if (status == status_incomplete) return Verdict::warnings;
    if (status != EXIT_SUCCESS) return Verdict::refused;
    return printed.problems.empty() ? Verdict::done : Verdict::warnings;
}

int retime_in_folder(const FolderWork& work, RunSettings settings, const AlignmentReference* reference,
                     const std::string& name) {
    settings.input_name = path_in_folder(work.input_folder, name);
    settings.output_name = path_in_folder(work.output_folder, name);
    if (reference != nullptr && !settle_alignment_with(settings, *reference)) return status_failed;
    return retime_settled_file(settings);
}

void finish_file(FolderWork& work, int index, int status, ConsoleCapture& printed) {
    std::lock_guard<std::mutex> held(work.lock);
    FolderFile& file = work.files[static_cast<std::size_t>(index)];
    file.status = status;
    file.verdict = verdict_of(status, printed);
    file.printed = std::move(printed);
    ++work.files_done;
    work.changed.notify_all();
}

// The film read once (the video measured for -f, the track or the speech for -a), then its files.
void work_on(FolderWork& work, const Job& job) {
    RunSettings settled = work.base;
    AlignmentReference own;
    const AlignmentReference* reference = work.reference;
    ConsoleCapture film_problems;
    bool film_read = true;
    if (!job.film.empty()) {
        {
            std::lock_guard<std::mutex> held(work.lock);
            work.current_film = job.film;
            work.changed.notify_all();
        }
        capture_console(&film_problems);
        settled.request.name = work.film_choice + job.film;
        bool align = settled.request.kind == OptionKind::align;
        DecoderShare share = settled.side_by_side ? DecoderShare{1, 0} : idle_decoders;
        film_read = align ? read_alignment_reference(settled.request, own, share) : settle_option(settled);
        if (align) reference = &own;
        capture_console(nullptr);
    }
    for (int index : job.files) {
        ConsoleCapture printed;
        int status = status_failed;
        if (film_read) {
            capture_console(&printed);
            status = retime_in_folder(work, settled, reference, work.files[static_cast<std::size_t>(index)].name);
            capture_console(nullptr);
        } else {
            printed.problems = film_problems.problems;
        }
        finish_file(work, index, status, printed);
    }
}

void worker(FolderWork& work) {
    for (;;) {
        std::size_t taken;
        {
            std::lock_guard<std::mutex> held(work.lock);
            if (work.next_job == work.jobs.size()) return;
            taken = work.next_job++;
        }
        work_on(work, work.jobs[taken]);
    }
}

void* worker_thread(void* work) {
    worker(*static_cast<FolderWork*>(work));
    return nullptr;
}

int files_at_work(const FolderWork& work) {
    int count = 0;
    for (const FolderFile& file : work.files) count += file.verdict == Verdict::waiting;
    return count;
}

void show_progress(const FolderWork& work, int all) {
    if (work.current_film.empty()) console_status(words(folder_progress_format), work.files_done, all);
    else console_status(words(folder_film_progress_format), work.files_done, all, work.current_film.c_str());
}

// Each file's summary and problems as it ends, in the folder's order, under a line of progress.
void print_as_done(FolderWork& work, int all) {
    std::unique_lock<std::mutex> held(work.lock);
    for (FolderFile& file : work.files) {
        for (;;) {
            show_progress(work, all);
            if (file.verdict != Verdict::waiting) break;
            work.changed.wait_for(held, std::chrono::milliseconds(500));
        }
        if (file.printed.report.empty() && file.printed.problems.empty()) continue;
        console_status_done();
        console_print_raw(Channel::report, file.printed.report);
        console_print_raw(Channel::problems, file.printed.problems);
        console_flush();
    }
    console_status_done();
}

// The line that said why: a reason follows what failed, or stands alone.
std::string last_line(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) trimmed.pop_back();
    std::size_t end = trimmed.rfind('\n');
    return end == std::string::npos ? trimmed : trimmed.substr(end + 1);
}

// 1 outweighs 3, which outweighs 0.
int worse_status(int one, int other) {
    if (one == status_failed || other == status_failed) return status_failed;
    return one == status_incomplete || other == status_incomplete ? status_incomplete : EXIT_SUCCESS;
}

int print_results(const FolderWork& work) {
    print_report(results_title);
    int done = 0, warnings = 0, refused = 0, skipped = 0, status = EXIT_SUCCESS;
    for (const FolderFile& file : work.files) {
        const char* name = file.name.c_str();
        switch (file.verdict) {
            case Verdict::waiting: break;  // none is, once the work has ended
            case Verdict::done: print_report(result_done_format, name), ++done; break;
            case Verdict::warnings: print_report(result_warnings_format, name), ++warnings; break;
            case Verdict::refused:
                print_report(result_refused_format, name, last_line(file.printed.problems).c_str()), ++refused;
                break;
            case Verdict::not_subtitles: print_report(result_not_subtitles_format, name), ++skipped; break;
            case Verdict::no_film: print_report(result_no_film_format, name), ++skipped; break;
        }
        status = worse_status(status, file.status);
    }
    print_report(results_total_format, static_cast<int>(work.files.size()), done, warnings, refused, skipped);
    return status;
}

void work_side_by_side(FolderWork& work) {
    int all = files_at_work(work);
    int count = std::min({usable_processors(), most_files_at_once, static_cast<int>(work.jobs.size())});
    work.base.side_by_side = count > 1;
    // pthread_create says when the system gives no more threads, where std::thread would throw;
    // the workers that did start take every job, and with none the jobs are done here.
    std::vector<pthread_t> workers(static_cast<std::size_t>(count));
    int started = 0;
    while (started < count && pthread_create(&workers[static_cast<std::size_t>(started)], nullptr, worker_thread, &work) == 0)
        ++started;
    if (started == 0) worker(work);
    print_as_done(work, all);
    for (int i = 0; i < started; ++i) pthread_join(workers[static_cast<std::size_t>(i)], nullptr);
}

// -a's one reference read once for all the files, once there are files to line up with it.
bool reference_read(FolderWork& work, AlignmentReference& reference) {
    if (!read_alignment_reference(work.base.request, reference)) return false;
    work.reference = &reference;
    return true;
}

// What -a or -f names, a folder of films or not; for -a without the choice written before it,
// which is kept to go before each film's name.
std::string reference_named(const OptionRequest& request, std::string& choice_written) {
    if (request.kind != OptionKind::align) return request.name;
    ReferenceChoice choice = read_reference_choice(request.name);
    if (choice.chosen && !choice.name.empty()) choice_written = choice.text + ":";
    return choice.name;
}

bool output_folder_made(const std::string& name) {
    FileProblem problem;
    if (make_folder(name, problem)) return true;
    print_problem(output_open_failed_format, name.c_str());
    print_file_problem(problem);
    return false;
}

}  // namespace

int run_folder(RunSettings& settings) {
    if (!output_folder_accepted(settings)) return status_failed;
    FolderWork work;
    work.base = settings;
    work.input_folder = settings.input_name;
    work.output_folder = settings.output_name;
    std::string films = reference_named(settings.request, work.film_choice);
    bool films_folder = is_film_option(settings.request) && is_folder(films);
    bool one_reference = !films_folder && settings.request.kind == OptionKind::align;
    // As for one file: the time read, the video measured, the table loaded before any file is looked at.
    if (!films_folder && !one_reference && !settle_option(work.base)) return status_failed;
    FolderListing listing;
    if (!listed(work.input_folder, listing)) return status_failed;
    take_files(work, listing, films_folder && same_folder(films, work.input_folder));
    if (files_at_work(work) == 0) {
        print_problem(no_subtitle_files_format, work.input_folder.c_str());
        return status_failed;
    }
    AlignmentReference reference;
    if (one_reference && !reference_read(work, reference)) return status_failed;
    if (films_folder) {
        FolderListing film_listing;
        if (!listed(films, film_listing)) return status_failed;
        pair_with_films(work, films, film_listing);
    } else {
        one_job_a_file(work);
    }
    console_flush();
    if (!work.jobs.empty() && !output_folder_made(work.output_folder)) return status_failed;
    // One file committed is not the run's end: a stop still ends it, and the files not yet written go.
    keep_stops_after_commits();
    work_side_by_side(work);
    return print_results(work);
}
