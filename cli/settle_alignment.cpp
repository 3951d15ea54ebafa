/*
 * Finds the rule that moves the input's subtitles onto the times of a reference. settle_alignment
 * lists the input's events, lets read_reference collect the reference's times, gives both to
 * align_events and stores the segments found as a scaled table in the settings. The reference is
 * tried as a subtitle file, then as a film with a subtitle track, then as speech in its audio; a
 * source that fails for another reason than holding no subtitles ends the search. False means that
 * the reason has been printed and the run must end.
 */
#include "cli/settle_alignment.h"

#include <memory>
#include <vector>

#include "bytes/files.h"
#include "cli/console.h"
#include "cli/file_names.h"
#include "cli/messages.h"
#include "cli/problems.h"
#include "retime/alignment.h"
#include "retime/event_times.h"
#include "retime/subtitle_format.h"
#include "video/audio_decode.h"
#include "video/speech_detector.h"
#include "video/subtitle_track.h"

namespace {

// The events of a subtitle file, or why there are none.
struct FileEvents {
    // Tells only that the file could be opened; a failure while reading shows in
    // list.report.status.
    bool opened = false;
    FileProblem problem;
    EventList list;
};

FileEvents list_file_events(const std::string& name) {
    FileEvents events;
    InputFile file;
    if (!open_input_file(name, file)) {
        events.problem = file.problem;
        return events;
    }
    events.opened = true;
    events.list = list_subtitle_events(input_file_reader(file));
    // Copied after the listing, so that a failure met while reading is carried to the caller too.
    events.problem = file.problem;
    close_input_file(file);
    return events;
}

std::vector<EventTimes> times_of(const EventList& list) {
    std::vector<EventTimes> times;
    times.reserve(list.events.size());
    for (const ListedEvent& event : list.events) times.push_back(event.times);
    return times;
}

// Where the percentage goes, on the error stream of a terminal only.
void show_progress(void*, double fraction) {
    // Cut down and not rounded: 0.999 shows as 99, and 100 appears only when the fraction reaches
    // 1.
    console_progress(static_cast<int>(fraction * 100));
}

// A film's speech as spans, as a subtitle file's events would be.
bool listen_to_speech(const std::string& name, std::vector<EventTimes>& spans) {
    auto detector = std::make_unique<SpeechDetector>();
    // Started before any audio is decoded, so that a missing library is reported without that work
    // being done first.
    if (start_speech_detector(*detector, default_speech_settings) == SpeechStatus::library_missing) {
        print_problem(reference_unread_format, name.c_str());
        print_problem(reason_library_missing_format, webrtc_vad_package, webrtc_vad_package);
        return false;
    }
    MediaRead read = decode_audio(name.c_str(), speech_sink(*detector), DecodeProgress{show_progress, nullptr});
    // Ends the progress display before any of the problem lines below can be printed, whether or
    // not the decoding succeeded.
    console_progress_done();
    SpeechSpans found = finish_speech_detector(*detector);
    // The decoder's status is looked at before the detector's, so a film that could not be read is
    // reported with its own cause and not as a failure to find speech.
    if (read.status != MediaStatus::found) {
        print_problem(reference_unread_format, name.c_str());
        print_media_problem(read);
        return false;
    }
    if (found.status != SpeechStatus::found) {
        print_problem(reference_unread_format, name.c_str());
        print_problem(reason_speech_failed_text);
        return false;
    }
    spans = found.spans;
    return true;
}

// The reference's times: a subtitle file's events, else a film's subtitle track, else its speech.
bool read_reference(const std::string& name, std::vector<EventTimes>& times, AlignmentFound& found) {
    FileEvents events = list_file_events(name);
    if (!events.opened) {
        print_problem(input_open_failed_format, name.c_str());
        print_file_problem(events.problem);
        return false;
    }
    // A read that broke off is not the same as a file without subtitles: it ends here and is not
    // tried as a film.
    if (events.list.report.status == PassStatus::read_failed) {
        print_problem(input_read_failed_format, name.c_str());
        print_file_problem(events.problem);
        return false;
    }
    if (events.list.format != SubtitleFormat::none) {
        times = times_of(events.list);
        found.reference = ReferenceKind::subtitles;
        return true;
    }
    SubtitleTrack track = read_subtitle_track(name.c_str());
    if (track.read.status == MediaStatus::found) {
        times = track.cues;
        found.reference = ReferenceKind::subtitle_track;
        return true;
    }
    // Only these two statuses lead on to the speech; a damaged film, for one, is refused here.
    if (track.read.status != MediaStatus::no_subtitle_track && track.read.status != MediaStatus::platform_shows_none) {
        // Text that holds no subtitles says so; anything else the media library could not read.
        print_problem(reference_unread_format, name.c_str());
        if (events.list.why == NoSubtitles::binary) print_media_problem(track.read);
        else print_no_subtitles_reason(events.list.why);
        return false;
    }
    if (!listen_to_speech(name, times)) return false;
    // settle_alignment reads this back to choose how the times are compared, so each successful
    // path has to set it.
    found.reference = ReferenceKind::speech;
    found.speech_spans = static_cast<long>(times.size());
    return true;
}

// The rows a hard table would hold: a point where each segment begins, one closing the last.
bool table_of(const Alignment& alignment, ShiftTable& table) {
    // Each segment takes one row and the closing point one more, so the table must have room for
    // the segments plus one.
    if (alignment.segments.size() + 1 > static_cast<std::size_t>(most_table_lines)) return false;
    table.count = 0;
    for (const AlignSegment& segment : alignment.segments) {
        // A point pairs a time with the time it becomes. Segments from 0 with shift 2000 and from
        // 600000 with shift 5000, closing at 1200000, give 0 to 2000, 600000 to 605000 and 1200000
        // to 1205000.
        table.points[table.count++] = ShiftPoint{segment.from, segment.from + segment.shift};
    }
    // The closing point takes the last segment's shift, so the shift stays the same up to the end.
    // At least one segment is needed here, which is why the caller checks for an aligned result
    // first.
    TimeValue last_shift = alignment.segments.back().shift;
    table.points[table.count++] = ShiftPoint{alignment.closing, alignment.closing + last_shift};
    return true;
}

int percent(double share) {
    // Rounds a share that is not negative to the nearest whole: 0.876 gives 88.
    return static_cast<int>(share * 100 + 0.5);
}

void print_refusal(const std::string& reference, const Alignment& alignment, bool speech) {
    print_problem(alignment_refused_format, reference.c_str());
    // Asked first because the message is the same for both kinds of reference. A poor fit is
    // explained by different measures: speech by close against close_by_chance, subtitles by fit
    // against lowest_trusted_fit.
    if (alignment.status == AlignStatus::too_few_lines) {
        print_problem(reason_too_few_lines_format, fewest_alignment_lines);
    } else if (speech) {
        print_problem(reason_poor_speech_fit_format, percent(alignment.close), percent(alignment.close_by_chance),
                      percent(least_start_excess));
    } else {
        print_problem(reason_poor_fit_format, percent(alignment.fit), percent(lowest_trusted_fit));
    }
}

}  // namespace

bool settle_alignment(RunSettings& settings) {
    // The input is read twice, once for its events and once for the pass.
    if (names_standard_input(settings.input_name)) {
        print_problem(alignment_needs_file_format, settings.input_name.c_str());
        return false;
    }
    // An input that cannot be read, or holds no subtitles, is refused by the run as any other.
    FileEvents input = list_file_events(settings.input_name);
    // Returning true here leaves settings.rule as it was; it lets the run go on to open the input
    // itself and does not mean that an alignment was found.
    if (!input.opened || input.list.report.status != PassStatus::finished || input.list.format == SubtitleFormat::none) {
        return true;
    }
    const std::string& reference = settings.request.name;
    std::vector<EventTimes> reference_times;
    if (!read_reference(reference, reference_times, settings.alignment)) return false;
    bool script = input.list.format == SubtitleFormat::script;
    // A film's subtitle track is compared as subtitles are; only speech has a mode of its own.
    AlignReference kind = settings.alignment.reference == ReferenceKind::speech ? AlignReference::speech
                                                                                : AlignReference::subtitles;
    // The unit follows the input's format and not the reference's: a script is aligned in
    // hundredths even against a file in milliseconds.
    Alignment alignment =
        align_events(times_of(input.list), reference_times, script ? hundredth_unit : millisecond_unit, kind);
    if (alignment.status != AlignStatus::aligned) {
        print_refusal(reference, alignment, kind == AlignReference::speech);
        return false;
    }
    ShiftTable table;
    if (!table_of(alignment, table)) {
        print_problem(alignment_refused_format, reference.c_str());
        // One less than the table's rows, because the closing point takes the last one.
        print_problem(reason_too_many_breaks_format, most_table_lines - 1);
        return false;
    }
    settings.rule = scaled_table_rule(alignment.ratio, table);
    // Ratio and fit are stored again for the summary to print; the pass itself works from the
    // rule.
    settings.alignment.ratio = alignment.ratio;
    settings.alignment.fit = alignment.fit;
    return true;
}
