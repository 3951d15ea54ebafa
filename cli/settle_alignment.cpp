/*
 * Finds how the input's times map onto a reference and makes that mapping the run's rule. The
 * input's events are listed first, then the reference's times are read from a subtitle file, a
 * film's track or its speech, and align_input hands both to align_events and turns the segments
 * found into a shift table. Results gather in settings.alignment for the summary. A failure prints
 * its reason where it is met and comes back as false, while an input that the run itself will
 * refuse passes through as true with no mapping made.
 */
#include "cli/settle_alignment.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "bytes/files.h"
#include "cli/console.h"
#include "cli/file_names.h"
#include "cli/messages.h"
#include "cli/problems.h"
#include "cli/reference_choice.h"
#include "align/alignment.h"
#include "align/voting_lines.h"
#include "retime/event_times.h"
#include "retime/subtitle_format.h"
#include "video/audio_decode.h"
#include "video/speech_detector.h"
#include "video/subtitle_track.h"

namespace {

// The events of a subtitle file, or why there are none, and the file's bytes, which tell which events vote.
struct FileEvents {
    bool opened = false;
    bool too_large = false;  // larger than most_alignment_bytes: read no further
    FileProblem problem;
    EventList list;
    std::string text;
};

// The most of a subtitle file -a holds in memory, its copy and its events.
constexpr long most_alignment_megabytes = 80;  // more than a line may hold (64 MiB), so a long line says so itself
// 80 << 20 is 83,886,080 bytes; a file of exactly that size is still accepted, as the reader
// refuses only what goes past it.
constexpr std::size_t most_alignment_bytes = std::size_t{most_alignment_megabytes} << 20;

// A reader that keeps a copy of what it reads, and ends the input past most_alignment_bytes.
struct CopyingReader {
    ByteReader from;
    std::string* copy;
    bool* too_large;
};

// Returning 0 tells the listing that the input has ended, so a file over the limit looks like a
// shorter one that finished normally. Only the too_large flag tells the two apart, and it also
// keeps later calls from reading on.
long read_and_copy(void* context, char* buffer, std::size_t capacity) {
    CopyingReader& reader = *static_cast<CopyingReader*>(context);
    if (*reader.too_large) return 0;
    long got = reader.from.read(reader.from.context, buffer, capacity);
    if (got <= 0) return got;
    // Tested before the append, so the copy never grows past the limit: the block that would cross
    // it is dropped whole. The cast is sound because zero and negative results have already been
    // returned.
    if (reader.copy->size() + static_cast<std::size_t>(got) > most_alignment_bytes) {
        *reader.too_large = true;
        return 0;
    }
    reader.copy->append(buffer, static_cast<std::size_t>(got));
    return got;
}

FileEvents list_file_events(const std::string& name) {
    FileEvents events;
    InputFile file;
    if (!open_input_file(name, file)) {
        events.problem = file.problem;
        return events;
    }
    events.opened = true;
    // The reader only points at this local, at the file and at the fields of events, so all of
    // them must stay in place until the listing returns.
    CopyingReader copying{input_file_reader(file), &events.text, &events.too_large};
    events.list = list_subtitle_events(ByteReader{read_and_copy, &copying});
    // Taken after the listing, so that a failure met while reading is kept as well as one met on
    // opening.
    events.problem = file.problem;
    close_input_file(file);
    // What was listed comes from a cut-off file and must not be used; dropping it also gives the
    // memory back. Callers have to test too_large before they look at the list's status or format.
    if (events.too_large) {
        events.list = EventList();
        events.text = std::string();
    }
    return events;
}

void print_too_large(const std::string& reference, const std::string& name) {
    print_problem(alignment_refused_format, reference.c_str());
    print_problem(reason_alignment_file_too_large_format, name.c_str(), most_alignment_megabytes);
}

std::vector<bool> votes_of(const FileEvents& events) {
    return voting_events(events.text, events.list.format, events.list.events);
}

// One entry for each listed event, in the list's order and with none left out, those that do not
// vote included: the votes are handed over separately.
std::vector<EventTimes> times_of(const EventList& list) {
    std::vector<EventTimes> times;
    times.reserve(list.events.size());
    for (const ListedEvent& event : list.events) times.push_back(event.times);
    return times;
}

// Where the percentage goes, on the error stream of a terminal only.
void show_progress(void*, double fraction) {
    // The cast cuts rather than rounds, so 0.999 shows as 99 and 100 appears only once the
    // fraction reaches 1.
    console_progress(static_cast<int>(fraction * 100));
}

// A film's speech as spans, as a subtitle file's events would be.
bool listen_to_speech(const std::string& name, std::vector<EventTimes>& spans, DecoderShare share) {
    auto detector = std::make_unique<SpeechDetector>();
    if (start_speech_detector(*detector, default_speech_settings) == SpeechStatus::library_missing) {
        print_problem(reference_unread_format, name.c_str());
        print_problem(reason_library_missing_format, webrtc_vad_package, webrtc_vad_package);
        return false;
    }
    // The detector is fed through its sink while the film is decoded, so it must be started before
    // this call and finished after it. The samples are not kept here, only the spans it makes of
    // them.
    MediaRead read = decode_audio(name.c_str(), speech_sink(*detector), DecodeProgress{show_progress, nullptr},
                                  media_time_limit_ms, share);
    // Ends the progress display before anything else is printed, on failure as well as success.
    console_progress_done();
    SpeechSpans found = finish_speech_detector(*detector);
    // The decoder's failure is looked at before the detector's, since a film read in part may
    // leave the detector short of sound and the reason to show is the film's. The spans are handed
    // over only when both succeeded.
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

// Why the track asked for is not there, and which the film has.
void print_missing_track(const ReferenceChoice& choice, const SubtitleTrack& track) {
    print_problem(reference_unread_format, choice.name.c_str());
    print_problem(reason_no_such_track_format, choice.text.c_str());
    for (const TrackInfo& info : track.tracks) {
        print_problem(track_listed_format, info.number);
        console_print_text(Channel::problems, (track_description(info) + "\n").c_str());
    }
}

// The reference's times: a subtitle file's events, else a film's subtitle track, else its
// speech; or the track or the speech asked for.
bool read_reference(const ReferenceChoice& choice, std::vector<EventTimes>& times, std::vector<bool>& votes,
                    AlignmentFound& found, DecoderShare share) {
    const std::string& name = choice.name;
    // A film goes through the subtitle listing too. It gets further only when the listing finishes
    // with no format, so the checks on opening, size and status below apply to films as much as to
    // subtitle files.
    FileEvents events = list_file_events(name);
    if (!events.opened) {
        print_problem(input_open_failed_format, name.c_str());
        print_file_problem(events.problem);
        return false;
    }
    if (events.too_large) {
        print_too_large(name, name);
        return false;
    }
    if (events.list.report.status != PassStatus::finished) {
        print_problem(input_read_failed_format, name.c_str());
        print_read_problem(events.list.report.status, events.problem);
        return false;
    }
    if (events.list.format != SubtitleFormat::none) {
        if (choice.chosen) {
            print_problem(choice_needs_film_format, name.c_str(), choice.text.c_str());
            return false;
        }
        times = times_of(events.list);
        // Votes are filled in for a subtitle file alone; a film's track or speech leaves them as
        // the caller passed them.
        votes = votes_of(events);
        found.reference = ReferenceKind::subtitles;
        return true;
    }
    // With speech asked for, the film's tracks are not even looked at. Otherwise a track is tried
    // first, whether one was chosen or not.
    if (!choice.speech) {
        SubtitleTrack track = read_subtitle_track(name.c_str(), choice.track);
        if (track.read.status == MediaStatus::found) {
            times = track.cues;
            found.reference = ReferenceKind::subtitle_track;
            found.track = track.used;
            return true;
        }
        if (track.read.status == MediaStatus::no_such_track) {
            print_missing_track(choice, track);
            return false;
        }
        if (track.read.status == MediaStatus::track_not_read) {
            print_problem(reference_unread_format, name.c_str());
            print_problem(reason_track_not_read_format, track.used.number, track.used.codec.c_str());
            return false;
        }
        // Only these two results let the search go on to the speech, and only when no track was
        // asked for. A chosen track that cannot be had is an error, never quietly replaced by
        // speech.
        bool none = track.read.status == MediaStatus::no_subtitle_track ||
                    track.read.status == MediaStatus::platform_shows_none;
        if (!none || choice.chosen) {
            // Text that holds no subtitles says so, but for a VobSub index; anything else the media
            // library could not read.
            print_problem(reference_unread_format, name.c_str());
            bool media = events.list.why == NoSubtitles::binary || track.read.status == MediaStatus::index_without_sub;
            if (media) print_media_problem(track.read);
            else print_no_subtitles_reason(events.list.why);
            return false;
        }
    }
    if (!listen_to_speech(name, times, share)) return false;
    found.reference = ReferenceKind::speech;
    found.speech_spans = static_cast<long>(times.size());
    return true;
}

// The rows a hard table would hold: a point where each segment begins, one closing the last.
bool table_of(const Alignment& alignment, ShiftTable& table) {
    if (alignment.segments.size() + 1 > static_cast<std::size_t>(most_table_lines)) return false;
    table.count = 0;
    for (const AlignSegment& segment : alignment.segments) {
        table.points[table.count++] = ShiftPoint{segment.from, segment.from + segment.shift};
    }
    TimeValue last_shift = alignment.segments.back().shift;
    table.points[table.count++] = ShiftPoint{alignment.closing, alignment.closing + last_shift};
    return true;
}

void print_refusal(const std::string& reference, const Alignment& alignment, bool speech, SubtitleFormat format) {
    print_problem(alignment_refused_format, reference.c_str());
    switch (alignment.status) {
        // Listed so that the switch names each status; align_input calls this only for the others.
        case AlignStatus::aligned: break;
        case AlignStatus::too_few_lines: print_problem(reason_too_few_lines_format, fewest_alignment_lines); break;
        case AlignStatus::too_many_lines: print_problem(reason_too_many_lines_format, most_alignment_lines); break;
        case AlignStatus::too_few_close:
            print_problem(speech ? reason_speech_too_few_close_format : reason_too_few_close_format, alignment.close,
                          alignment.lines, fewest_close_lines);
            break;
        case AlignStatus::near_chance:
            print_problem(speech ? reason_speech_near_chance_format : reason_near_chance_format,
                          percent_of(alignment.close, alignment.lines), percent_of(alignment.chance, alignment.lines),
                          percent_of(alignment.least_close, alignment.lines));
            break;
        case AlignStatus::part_near_chance:
            // The bounds of the part are written in the input's own format, so they can be
            // compared with the times in that file.
            print_problem(speech ? reason_speech_part_near_chance_format : reason_part_near_chance_format,
                          format_written_time(alignment.part_from, shows_milliseconds(format)).text,
                          format_written_time(alignment.part_to, shows_milliseconds(format)).text);
            break;
    }
}

// Whether the input's events are listed for the mapping, left for the run to refuse as any
// other input it cannot open or that holds no subtitles, or refused here.
enum class InputListing { listed, left_to_the_run, refused };

InputListing list_input(const RunSettings& settings, FileEvents& input) {
    input = list_file_events(settings.input_name);
    if (input.too_large) {
        // The request's name still carries any choice: for "2:film.mkv" the message should name
        // film.mkv.
        print_too_large(read_reference_choice(settings.request.name).name, settings.input_name);
        return InputListing::refused;
    }
    // Nothing is printed here, because the run opens the input again and gives the reason itself;
    // a message here would say it twice.
    if (!input.opened || input.list.format == SubtitleFormat::none) return InputListing::left_to_the_run;
    // One read only in part would give a mapping of part of its events, and a check nothing to refuse.
    PassStatus listed = input.list.report.status;
    if (listed == PassStatus::read_failed && input.list.bad_utf16) {
        print_problem(script_malformed_format, settings.input_name.c_str());
        return InputListing::refused;
    }
    // A read failure with no file problem has no reason to show at this point, so it falls through
    // to the last line and is left to the run.
    bool unread = listed == PassStatus::read_failed && input.problem.kind != FileProblemKind::none;
    if (listed == PassStatus::line_too_long || unread) {
        print_problem(input_read_failed_format, settings.input_name.c_str());
        print_read_problem(listed, input.problem);
        return InputListing::refused;
    }
    return listed == PassStatus::finished ? InputListing::listed : InputListing::left_to_the_run;
}

// The input's lines lined up with the reference, and the mapping made the run's rule.
bool align_input(RunSettings& settings, const FileEvents& input, const AlignmentReference& reference) {
    const std::string& name = reference.found.reference_name;
    settings.alignment = reference.found;
    AlignVotes votes{votes_of(input), reference.votes};
    AlignReference kind = settings.alignment.reference == ReferenceKind::speech ? AlignReference::speech
                                                                                : AlignReference::subtitles;
    Alignment alignment =
        align_events(times_of(input.list), reference.times, format_entry(input.list.format).unit, kind, votes);
    if (alignment.status != AlignStatus::aligned) {
        print_refusal(name, alignment, kind == AlignReference::speech, input.list.format);
        return false;
    }
    ShiftTable table;
    if (!table_of(alignment, table)) {
        print_problem(alignment_refused_format, name.c_str());
        // One table line goes to the closing point, so the number shown is the most segments that
        // fit.
        print_problem(reason_too_many_breaks_format, most_table_lines - 1);
        return false;
    }
    settings.rule = scaled_table_rule(alignment.ratio, table);
    settings.alignment.ratio = alignment.ratio;
    settings.alignment.listed_ratio = alignment.listed_ratio;
    settings.alignment.lines = alignment.lines;
    settings.alignment.close = alignment.close;
    settings.alignment.chance = alignment.chance;
    settings.alignment.outside = alignment.outside;
    return true;
}

// The input is read twice, once for its events and once for the pass.
bool input_is_a_file(const RunSettings& settings) {
    if (!names_standard_input(settings.input_name)) return true;
    print_problem(alignment_needs_file_format, settings.input_name.c_str());
    return false;
}

}  // namespace

// The parts come in a fixed order: language or the words for none, title in quotes if there is
// one, codec, number of lines, and the forced mark last. The caller adds the line's end.
std::string track_description(const TrackInfo& track) {
    std::string text = track.language.empty() ? words(track_no_language_text) : track.language;
    if (!track.title.empty()) text += ", '" + track.title + "'";
    char lines[64];
    std::snprintf(lines, sizeof lines, words(track_lines_format), track.events);
    text += ", " + track.codec + ", " + lines;
    if (track.forced) text += std::string(", ") + words(track_forced_text);
    return text;
}

int percent_of(int part, int whole) {
    // Adding half of the whole before dividing rounds to the nearest percent, halves upwards: 1 of
    // 8 is (200 + 8) / 16 = 13, and 2 of 3 is (400 + 3) / 6 = 67. A whole of zero gives 0 instead
    // of a division by zero.
    return whole == 0 ? 0 : static_cast<int>((200L * part + whole) / (2L * whole));
}

bool read_alignment_reference(const OptionRequest& request, AlignmentReference& reference, DecoderShare share) {
    ReferenceChoice choice = read_reference_choice(request.name);
    // "-a2:" chooses a track but names no film; without this the file '' would be opened.
    if (choice.chosen && choice.name.empty()) {
        print_problem(choice_needs_name_format, request.argument.c_str());
        return false;
    }
    reference.found.reference_name = choice.name;
    return read_reference(choice, reference.times, reference.votes, reference.found, share);
}

// The input is listed before the reference is read, so a refused input ends the run before a film
// is decoded. True does not promise a mapping: for an input left to the run, the rule and the
// alignment stay as they were.
bool settle_alignment(RunSettings& settings) {
    if (!input_is_a_file(settings)) return false;
    FileEvents input;
    InputListing listing = list_input(settings, input);
    if (listing != InputListing::listed) return listing == InputListing::left_to_the_run;
    AlignmentReference reference;
    if (!read_alignment_reference(settings.request, reference)) return false;
    return align_input(settings, input, reference);
}

// The same checks in the same order as settle_alignment, for a reference that
// read_alignment_reference has already filled, so that a film need not be decoded again for
// another input.
bool settle_alignment_with(RunSettings& settings, const AlignmentReference& reference) {
    if (!input_is_a_file(settings)) return false;
    FileEvents input;
    InputListing listing = list_input(settings, input);
    if (listing != InputListing::listed) return listing == InputListing::left_to_the_run;
    return align_input(settings, input, reference);
}
