// -a: a file lined up with a correctly timed reference, a film's subtitle track or its speech.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"
#include "times_near.h"

namespace {

const std::string aligned = fixtures + "/align";

// The fixture moved out of step by another option of the program.
std::string moved(Folder& folder, const std::string& name, const std::string& option) {
    std::string path = folder / ("moved-" + name);
    Outcome outcome = run_vaxlim({aligned + "/" + name, path, option});
    EXPECT_EQ(outcome.status, exit_finished) << name << " " << option << ": " << outcome.console;
    return path;
}

}  // namespace

TEST(Alignment, EachFormatIsLinedUpWithEachKindOfReference) {
    struct Case {
        const char* input;
        const char* reference;
        long tolerance;  // a unit of the coarser of the two: an SSA/ASS time is cut to hundredths
        const char* track = "";  // a film's, as the summary describes it
    };
    const Case cases[] = {
        {"film.ass", "film.ass", 0},    {"film.ass", "film.srt", 10},  {"film.ass", "film.vtt", 10},
        {"film.srt", "film.srt", 0},    {"film.srt", "film.vtt", 0},   {"film.srt", "film.ass", 10},
        {"film.vtt", "film.vtt", 0},    {"film.vtt", "film.srt", 0},   {"film.vtt", "film.ass", 10},
        // a film's cue times count from its 0, where the sound's codec delay is left out
        {"film.srt", "track.mkv", 0, "язык не указан, SubRip, строк: 1480"},
        {"film.ass", "track.mkv", 10, "язык не указан, SubRip, строк: 1480"},
        {"film.vtt", "track.mp4", 0, "язык не указан, MP4 timed text, строк: 1480"},
    };
    // The first cue starts at 1 s: a move back of more would stop it at zero, and nothing could tell where it was.
    const char* moves[] = {"-t+0:00:03.20", "-t-0:00:00.80", "-r23.976:25"};
    for (const Case& c : cases) {
        std::string reference = aligned + "/" + c.reference;
        bool video = std::string(c.reference).rfind("track.", 0) == 0;
        if (video && !reads_containers()) continue;
        // Wine's Media Foundation opens no film that holds a subtitle track, as the manual page says
        if (video && windows_leg()) {
            Folder folder;
            Outcome refused = run_vaxlim({moved(folder, c.input, moves[0]), folder / "out", "-a" + reference});
            EXPECT_EQ(refused.errors, reference_unread(reference, because_unknown_video)) << c.reference;
            EXPECT_EQ(refused.status, exit_error) << c.reference;
            EXPECT_FALSE(exists(folder / "out")) << c.reference;
            continue;
        }
        for (const char* move : moves) {
            Folder folder;
            std::string input = moved(folder, c.input, move);
            Outcome outcome = run_vaxlim({input, folder / "out", "-a" + reference});
            std::string label = std::string(c.input) + " " + move + " onto " + c.reference;
            ASSERT_EQ(outcome.status, exit_finished) << label << ": " << outcome.console;
            std::string first = file_names(input, folder / "out") +
                                (video ? aligned_by_track(reference, 1, c.track) : aligned_by_subtitles(reference));
            EXPECT_EQ(outcome.console.substr(0, first.size()), first) << label;
            // a ratio is found and named as -r names it: the way back
            bool ratio = std::string(move) == "-r23.976:25";
            EXPECT_EQ(outcome.console.find(rate_line("25", "23.976")) != std::string::npos, ratio) << label;
            // 23.976 / 25 and back rounds each time twice: a unit of the input more either way
            long unit = std::string(c.input) == "film.ass" ? 10 : 1;
            expect_times_near(read_file(folder / "out"), fixture("align/" + std::string(c.input)),
                              c.tolerance + (ratio ? unit : 0), label);
        }
    }
}

TEST(Alignment, BreaksAreFoundAndTheRowsAreATableThatTheHardShiftReadsBack) {
    Folder folder;
    // 3 s late, an ad break of 5 s from the thirtieth minute and one of 12 s from the sixtieth.
    write_file(folder / "steps.txt", "0:00:00.00 - 0:00:03.00\n0:30:00.00 - 0:30:08.00\n1:00:00.00 - 1:00:20.00\n"
                                     "3:00:00.00 - 3:00:20.00\n");
    std::string input = moved(folder, "film.ass", "-h" + (folder / "steps.txt"));
    Outcome outcome = run_vaxlim({input, folder / "out.ass", "-a" + aligned + "/film.ass"});
    ASSERT_EQ(outcome.status, exit_finished) << outcome.console;
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("align/film.ass"));
    // the rows without their numbers, as a table file
    std::size_t title = outcome.console.find(shifts_found_title);
    ASSERT_NE(title, std::string::npos) << outcome.console;
    std::string rows, console = outcome.console.substr(title + shifts_found_title.size());
    static const std::regex row("^\\d\\d: (\\S+ - \\S+)$");
    std::size_t at = 0, count = 0;
    for (std::size_t end; (end = console.find('\n', at)) != std::string::npos; at = end + 1) {
        std::smatch m;
        std::string line = console.substr(at, end - at);
        if (!std::regex_match(line, m, row)) break;
        rows += m[1].str() + "\n";
        ++count;
    }
    EXPECT_EQ(count, 4u) << outcome.console;  // three segments and the closing point
    write_file(folder / "found.txt", rows);
    Outcome again = run_vaxlim({input, folder / "again.ass", "-h" + (folder / "found.txt")});
    ASSERT_EQ(again.status, exit_finished) << again.console;
    EXPECT_EQ(read_file(folder / "again.ass"), read_file(folder / "out.ass"));
}

TEST(Alignment, AFileInStepMovesByNothing) {
    Folder folder;
    Outcome outcome = run_vaxlim({aligned + "/film.srt", folder / "out.srt", "-a" + aligned + "/film.vtt"});
    ASSERT_EQ(outcome.status, exit_finished) << outcome.console;
    // written back in the form every time is written, with three digits of milliseconds
    expect_times_near(read_file(folder / "out.srt"), fixture("align/film.srt"), 0, "in step");
    EXPECT_NE(outcome.console.find(alignment_lined_up(1480, 1480, 100)), std::string::npos) << outcome.console;
}

TEST(Alignment, AFilmsSpeechLinesTheCuesUp) {
    if (!reads_containers()) GTEST_SKIP() << "the build reads no sound";
    for (const char* film : {"speech.mkv", "speech.mp4", "speech.ogg"}) {
        Folder folder;
        Outcome moved_cues = run_vaxlim({fixtures + "/speech/cues.srt", folder / "moved.srt", "-t+0:00:03.20"});
        ASSERT_EQ(moved_cues.status, exit_finished) << moved_cues.console;
        std::string input = folder / "moved.srt";
        std::string reference = fixtures + "/speech/" + film;
        Outcome outcome = run_vaxlim({input, folder / "out.srt", "-a" + reference});
        if (speech_missing(outcome)) GTEST_SKIP() << outcome.console;
        ASSERT_EQ(outcome.status, exit_finished) << film << ": " << outcome.console;
        EXPECT_NE(outcome.console.find("Выровнять время по речи в видеофайле '" + reference + "'"), std::string::npos)
            << outcome.console;
        // speech starts where a cue is said from; an MP4's sound starts a frame late
        expect_times_near(read_file(folder / "out.srt"), fixture("speech/cues.srt"), 40, film);
    }
}

TEST(Alignment, AReferenceThatSharesTooLittleWritesNothing) {
    Folder folder;
    // Forty lines at times that follow from nothing in the cues: another film.
    std::string other = "WEBVTT\n";
    unsigned seed = 12345;
    long start = 1000;
    for (int i = 0; i < 40; ++i) {
        seed = seed * 1103515245 + 12345;
        start += 700 + seed % 5000;
        long end = start + 800 + (seed >> 8) % 2500;
        char line[64];
        std::snprintf(line, sizeof line, "\n%02ld:%02ld.%03ld --> %02ld:%02ld.%03ld\nx\n", start / 60000,
                      start / 1000 % 60, start % 1000, end / 60000, end / 1000 % 60, end % 1000);
        other += line;
        start = end;
    }
    write_file(folder / "other.vtt", other);
    write_file(folder / "notes.txt", "nothing timed here\n");
    struct Case {
        std::string reference;
        bool refused_alignment;  // else the reference could not be read
        std::string why;
    };
    const std::vector<Case> cases = {
        {fixtures + "/basic.srt", true, because_too_few_lines},
        {folder / "notes.txt", false, because_no_subtitle_format},
        {folder / "missing.srt", false, ""},
    };
    for (const Case& c : cases) {
        Outcome outcome = run_vaxlim({aligned + "/film.srt", folder / "out.srt", "-a" + c.reference});
        EXPECT_EQ(outcome.status, exit_error) << c.reference;
        if (c.refused_alignment) EXPECT_EQ(outcome.console, alignment_refused(c.reference, c.why));
        else if (!c.why.empty()) EXPECT_EQ(outcome.console, reference_unread(c.reference, c.why));
        else EXPECT_EQ(outcome.console, cannot_read(c.reference, because_missing));
        EXPECT_FALSE(exists(folder / "out.srt")) << c.reference;
    }
    // the input is read twice: standard input cannot be
    Outcome piped = run_vaxlim({"-", folder / "out.srt", "-a" + aligned + "/film.vtt"});
    EXPECT_EQ(piped.status, exit_error);
    EXPECT_EQ(piped.errors, alignment_needs_a_file("-"));
    EXPECT_FALSE(exists(folder / "out.srt"));
    Outcome unrelated = run_vaxlim({aligned + "/film.srt", folder / "out.srt", "-a" + (folder / "other.vtt")});
    EXPECT_EQ(unrelated.status, exit_error) << unrelated.console;
    EXPECT_EQ(unrelated.console.find("Не удалось выровнять время по '" + (folder / "other.vtt") + "'"), 0u)
        << unrelated.console;
    EXPECT_FALSE(exists(folder / "out.srt"));
    if (!reads_containers()) return;
    for (const char* film : {"music.mkv", "silence.mkv"}) {
        Outcome outcome = run_vaxlim({aligned + "/film.srt", folder / "out.srt", "-a" + fixtures + "/speech/" + film});
        if (speech_missing(outcome)) continue;
        EXPECT_EQ(outcome.console, alignment_refused(fixtures + "/speech/" + film, because_too_few_lines)) << film;
        EXPECT_EQ(outcome.status, exit_error) << film;
        EXPECT_FALSE(exists(folder / "out.srt")) << film;
    }
}

// What -a holds is bounded: more lines than it lines up, or a file larger than it reads, is refused with the
// reason, whichever side it is on.
TEST(Alignment, MoreThanItHoldsIsRefusedWithTheReason) {
    Folder folder;
    std::string many;
    for (long i = 0; i <= 200000; ++i) {
        char cue[64];
        long start = i * 3000;
        std::snprintf(cue, sizeof cue, "%ld\n%02ld:%02ld:%02ld,000 --> %02ld:%02ld:%02ld,500\nx\n\n", i + 1, start / 3600000,
                      start / 60000 % 60, start / 1000 % 60, start / 3600000, start / 60000 % 60, start / 1000 % 60);
        many += cue;
    }
    write_file(folder / "many.srt", many);
    std::string large = read_file(aligned + "/film.srt") + "\n99999\n99:00:00,000 --> 99:00:01,000\n";
    const std::string text_line = std::string(1023, 'x') + "\n";
    for (int i = 0; i <= 80 * 1024; ++i) large += text_line;
    write_file(folder / "large.srt", large);
    struct Case {
        std::string input, reference, why;
    };
    const std::vector<Case> cases = {
        {folder / "many.srt", aligned + "/film.srt", because_too_many_lines},
        {aligned + "/film.srt", folder / "many.srt", because_too_many_lines},
        {folder / "large.srt", aligned + "/film.srt", because_file_too_large(folder / "large.srt")},
        {aligned + "/film.srt", folder / "large.srt", because_file_too_large(folder / "large.srt")},
    };
    for (const Case& c : cases) {
        Outcome outcome = run_vaxlim({c.input, folder / "out.srt", "-a" + c.reference});
        EXPECT_EQ(outcome.status, exit_error) << c.input << " " << c.reference;
        EXPECT_EQ(outcome.console, alignment_refused(c.reference, c.why)) << c.input << " " << c.reference;
        EXPECT_FALSE(exists(folder / "out.srt"));
    }
}

TEST(Alignment, AnInputAndTheOptionAloneOnlyCheckTheMapping) {
    Folder folder;
    std::string input = moved(folder, "film.srt", "-t+0:00:02.50");
    // the film backwards: its lines and rhythm, none of its timing
    std::string backwards;
    std::vector<long> times = event_times(fixture("align/film.srt"));
    long top = times.back() + 1000;
    for (std::size_t i = times.size(); i >= 2; i -= 2) {
        long start = top - times[i - 1], end = top - times[i - 2];
        char cue[96];
        std::snprintf(cue, sizeof cue, "%zu\n%02ld:%02ld:%02ld,%03ld --> %02ld:%02ld:%02ld,%03ld\nx\n\n", i / 2,
                      start / 3600000, start / 60000 % 60, start / 1000 % 60, start % 1000, end / 3600000,
                      end / 60000 % 60, end / 1000 % 60, end % 1000);
        backwards += cue;
    }
    write_file(folder / "backwards.srt", backwards);

    Outcome trusted = run_vaxlim({input, "-a" + aligned + "/film.vtt"});
    EXPECT_EQ(trusted.status, exit_finished) << trusted.console;
    std::string first = "\nВходной файл '" + input + "'\n" + aligned_by_subtitles(aligned + "/film.vtt") + shifts_found_title +
                        "00: 0:00:03.500 - 0:00:01.000\n";
    EXPECT_EQ(trusted.console.substr(0, first.size()), first);
    EXPECT_NE(trusted.console.find(alignment_lined_up(1480, 1480, 100)), std::string::npos) << trusted.console;
    EXPECT_NE(trusted.console.find("Только проверка: ничего не записано\n"), std::string::npos) << trusted.console;

    Outcome refused = run_vaxlim({input, "-a" + (folder / "backwards.srt")});
    EXPECT_EQ(refused.status, exit_error) << refused.console;
    // which test failed, and by how much: the share lined up, chance's, and what was needed
    static const std::regex reason("Причина: с образцом совпали (\\d+)% строк, но и случайно совпадает до (\\d+)%; "
                                   "нужно не меньше (\\d+)%\n$");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(refused.console, m, reason)) << refused.console;
    EXPECT_LT(std::stoi(m[1]), std::stoi(m[3]));
    EXPECT_GE(std::stoi(m[3]), std::stoi(m[2]) + 10);

    // nothing was written beside the input
    std::vector<std::string> left = names_in(folder.path());
    EXPECT_EQ(left, (std::vector<std::string>{"backwards.srt", "moved-film.srt"}));
}

TEST(Alignment, AFilmsBestTrackOrTheTrackOrSpeechAskedForIsTheReferenceAndIsNamed) {
    if (!reads_containers() || windows_leg()) GTEST_SKIP() << "the build, or Wine's Media Foundation, shows no tracks";
    const std::string tracks = fixtures + "/tracks/";
    Folder folder;
    Outcome moved_cues = run_vaxlim({fixtures + "/speech/cues.srt", folder / "moved.srt", "-t+0:00:03.20"});
    ASSERT_EQ(moved_cues.status, exit_finished) << moved_cues.console;
    const std::string input = folder / "moved.srt";
    // Every track was made from cues.srt: the German one 2 s late, the late film's own 2.5 s.
    Outcome german_times = run_vaxlim({fixtures + "/speech/cues.srt", folder / "german.srt", "-t+2"});
    Outcome late_times = run_vaxlim({fixtures + "/speech/cues.srt", folder / "late.srt", "-t+2.5"});
    ASSERT_EQ(german_times.status, exit_finished);
    ASSERT_EQ(late_times.status, exit_finished);
    const std::string truth = fixture("speech/cues.srt");
    struct Case {
        std::string choice;  // before the film's name
        const char* film;
        int track;
        const char* description;
        std::string times;  // the output's
        int lined_up;       // of the 30 lines
        int percent;
    };
    const Case cases[] = {
        // of three text tracks the full one, not the forced signs (5 lines, 4 s late) nor the German (20)
        {"", "text-tracks.mkv", 2, "eng, 'Full', SubRip, строк: 30", truth, 30, 100},
        {"ger:", "text-tracks.mkv", 3, "ger, 'Deutsch', SubRip, строк: 20", read_file(folder / "german.srt"), 20, 67},
        {"2:", "text-tracks.mkv", 2, "eng, 'Full', SubRip, строк: 30", truth, 30, 100},
        {"", "pgs-track.mkv", 1, "eng, 'Blu-ray', PGS, строк: 30", truth, 30, 100},
        {"", "vobsub-track.mkv", 1, "eng, VobSub, строк: 30", truth, 30, 100},
        {"", "vobsub.idx", 1, "en, VobSub, строк: 30", truth, 30, 100},
        {"eng:", "vobsub.idx", 1, "en, VobSub, строк: 30", truth, 30, 100},  // the index writes two letters
        {"", "dvb-track.ts", 1, "eng, DVB, строк: 30", truth, 30, 100},
        // the film's own track is wrong against its speech, and the summary says which was used
        {"", "late-track.mkv", 1, "eng, 'Late', SubRip, строк: 30", read_file(folder / "late.srt"), 30, 100},
    };
    for (const Case& c : cases) {
        std::string film = tracks + c.film;
        std::string label = c.choice + c.film;
        Outcome outcome = run_vaxlim({input, folder / "out.srt", "-a" + c.choice + film});
        ASSERT_EQ(outcome.status, exit_finished) << label << ": " << outcome.console;
        std::string first = file_names(input, folder / "out.srt") + aligned_by_track(film, c.track, c.description);
        EXPECT_EQ(outcome.console.substr(0, first.size()), first) << label;
        EXPECT_NE(outcome.console.find(alignment_lined_up(c.lined_up, 30, c.percent)), std::string::npos)
            << label << ": " << outcome.console;
        expect_times_near(read_file(folder / "out.srt"), c.times, 0, label);
    }
    // the same film's speech, when asked for: its cues as they are said
    Outcome speech = run_vaxlim({input, folder / "out.srt", "-aspeech:" + tracks + "late-track.mkv"});
    if (speech_missing(speech)) return;
    ASSERT_EQ(speech.status, exit_finished) << speech.console;
    EXPECT_NE(speech.console.find("Выровнять время по речи в видеофайле '" + tracks + "late-track.mkv'"),
              std::string::npos)
        << speech.console;
    expect_times_near(read_file(folder / "out.srt"), truth, 40, "speech of late-track.mkv");
}

TEST(Alignment, ATrackThatIsNotThereIsRefusedWithTheFilmsList) {
    Folder folder;
    const std::string input = fixtures + "/speech/cues.srt";
    const std::string cues = fixtures + "/speech/cues.srt";
    // a choice is for films only, and a film is named after it
    Outcome in_subtitles = run_vaxlim({input, folder / "out.srt", "-a2:" + cues});
    EXPECT_EQ(in_subtitles.status, exit_error);
    EXPECT_EQ(in_subtitles.console, "Образец '" + cues +
                                        "' - файл субтитров: дорожку или речь ('2:') можно выбрать только в видеофайле\n");
    Outcome no_name = run_vaxlim({input, folder / "out.srt", "-aspeech:"});
    EXPECT_EQ(no_name.status, exit_error);
    EXPECT_EQ(no_name.console, "Неверный образец '-aspeech:': после выбора нужно имя видеофайла, например "
                               "-a2:film.mkv или -aspeech:film.mkv\n");
    EXPECT_FALSE(exists(folder / "out.srt"));
    if (windows_leg()) {
        // Wine's Media Foundation shows no subtitle stream: a track asked for is refused, and says why
        const std::string spoken = fixtures + "/speech/speech.mkv";
        Outcome outcome = run_vaxlim({input, folder / "out.srt", "-a1:" + spoken});
        EXPECT_EQ(outcome.status, exit_error);
        EXPECT_EQ(outcome.console, reference_unread(spoken, "Причина: система не показывает субтитров этого видеофайла "
                                                            "(их нет или она не умеет их читать)\n"));
        return;
    }
    if (!reads_containers()) return;
    const std::string film = fixtures + "/tracks/text-tracks.mkv";
    const std::string list = "  дорожка 1: eng, 'Signs', SubRip, строк: 5, только надписи (forced)\n"
                             "  дорожка 2: eng, 'Full', SubRip, строк: 30\n"
                             "  дорожка 3: ger, 'Deutsch', SubRip, строк: 20\n";
    for (const char* choice : {"4", "fre", "0"}) {
        Outcome outcome = run_vaxlim({input, folder / "out.srt", "-a" + std::string(choice) + ":" + film});
        EXPECT_EQ(outcome.status, exit_error) << choice;
        EXPECT_EQ(outcome.console, reference_unread(film, "Причина: в видеофайле нет дорожки субтитров '" +
                                                              std::string(choice) + "'; его дорожки:\n" + list))
            << choice;
    }
    // the forced track when asked for, and its five lines are too few
    Outcome forced = run_vaxlim({input, folder / "out.srt", "-a1:" + film});
    EXPECT_EQ(forced.console, alignment_refused(film, because_too_few_lines));
    // a film with no subtitle track: none to choose
    const std::string silent = fixtures + "/video/50-frames-25fps.mkv";
    Outcome none = run_vaxlim({input, folder / "out.srt", "-a1:" + silent});
    EXPECT_EQ(none.console,
              reference_unread(silent, "Причина: в видеофайле нет дорожки субтитров, время которой программа читает\n"));
    EXPECT_FALSE(exists(folder / "out.srt"));
    // a VobSub index without its pictures
    write_file(folder / "lonely.idx", fixture("tracks/vobsub.idx"));
    Outcome lonely = run_vaxlim({input, folder / "out.srt", "-a" + (folder / "lonely.idx")});
    EXPECT_EQ(lonely.console, reference_unread(folder / "lonely.idx",
                                               "Причина: это индекс VobSub, а рядом с ним нет файла .sub с тем же именем\n"));
    EXPECT_FALSE(exists(folder / "out.srt"));
    // the check, with no output, takes the choice too
    Outcome moved_cues = run_vaxlim({input, folder / "moved.srt", "-t+2"});
    ASSERT_EQ(moved_cues.status, exit_finished);
    Outcome check = run_vaxlim({folder / "moved.srt", "-ager:" + film});
    EXPECT_EQ(check.status, exit_finished) << check.console;
    EXPECT_NE(check.console.find(aligned_by_track(film, 3, "ger, 'Deutsch', SubRip, строк: 20")), std::string::npos)
        << check.console;
}

// A stray control byte makes no text binary, read as the input or as the reference.
TEST(Alignment, AReferenceIsToldTextOrBinaryAsAnInputIs) {
    Folder folder;
    const std::string reference = fixtures + "/stray-control-byte-in-script-info.ass";
    std::string clean = read_file(reference);
    clean.erase(clean.find('\x02'), 1);
    write_file(folder / "clean.ass", clean);
    Outcome moving = run_vaxlim({folder / "clean.ass", folder / "moved.ass", "-t+0:00:02.00"});
    ASSERT_EQ(moving.status, exit_finished) << moving.console;

    Outcome check = run_vaxlim({folder / "moved.ass", "-a" + reference});
    EXPECT_EQ(check.status, exit_finished) << check.console;
    std::string first = "\nВходной файл '" + (folder / "moved.ass") + "'\n" + aligned_by_subtitles(reference);
    EXPECT_EQ(check.console.substr(0, first.size()), first);
}
