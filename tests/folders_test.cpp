// A folder as the input: every subtitle file in it, with one option, into another folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"
#include "times_near.h"

namespace {

// A file of a folder as the program names it: with the platform's separator.
std::string in_folder(const std::string& folder, const std::string& name) {
    // Only for names compared with what the program prints. The tests themselves open files with
    // "/" on either platform, so a path built here belongs in an expected message, not in
    // read_file.
    return folder + (windows_leg() ? "\\" : "/") + name;
}

// The bytes are passed on as they are, so a test may give a fixture a misleading name or extension
// while its content, encoding and line ends stay known.
void copy_fixture(const std::string& name, const std::string& to) {
    write_file(to, fixture(name));
}

// The names a file's format cannot be told from, and files that hold no subtitles beside them.
void fill_mixed_folder(const std::string& folder) {
    // Nine files here hold subtitles and two do not. A file added or renamed must also go into
    // mixed_names, the list of expected outputs and the numbers given to results_total, or the
    // mixed-folder test fails.
    copy_fixture("basic.ass", folder + "/a.ass");
    copy_fixture("basic.srt", folder + "/b.txt");  // SubRip, by its content
    copy_fixture("basic.vtt", folder + "/c.srt");  // WebVTT
    copy_fixture("utf16le-crlf.ass", folder + "/d.ass");
    copy_fixture("utf16be-lf.ass", folder + "/e.ass");
    copy_fixture("sections-after-events.ass", folder + "/f.ass");  // an untimed event
    copy_fixture("rate.ass", folder + "/g.ass");
    copy_fixture("rate.srt", folder + "/h.srt");
    copy_fixture("rate.vtt", folder + "/i.vtt");
    write_file(folder + "/notes.txt", "Season one, as released.\n");
    write_file(folder + "/empty.srt", "");
}

// Sorted by bytes, so "e.ass" comes before "empty.srt" ('.' is lower than 'm'). The order matters
// twice: the list is compared whole with names_in(input), and it sets the order in which the
// result lines are expected.
const std::vector<std::string> mixed_names = {"a.ass", "b.txt", "c.srt", "d.ass", "e.ass", "empty.srt",
                                              "f.ass", "g.ass", "h.srt", "i.vtt", "notes.txt"};

// Makes a mistimed input by running the program itself on one file. The check is an EXPECT because
// gtest's ASSERT macros need a function that returns void, so a failed run is recorded and the
// path is returned all the same.
std::string moved_copy(const std::string& from, const std::string& to, const std::string& option) {
    Outcome outcome = run_vaxlim({from, to, option});
    EXPECT_EQ(outcome.status, exit_finished) << from << " " << option << ": " << outcome.console;
    return to;
}

}  // namespace

TEST(Folders, EveryFileOfMixedFormatsAndEncodingsIsRetimedUnderEachOption) {
    const std::string video = fixtures + "/video/";
    struct Case {
        std::string option;
        std::vector<std::pair<const char*, const char*>> expected;  // an input's output, as a fixture
        // A case that gives its own list replaces this one whole, so f.ass has to be repeated
        // there, as the "-f-" case does.
        std::vector<std::string> warned = {"f.ass"};  // an untimed event; events stopped at zero
    };
    // The expected lists are partial: a case compares the text of two or three outputs, while the
    // checks on names, statuses and totals cover the whole folder in every case.
    const Case cases[] = {
        {"", {{"a.ass", "basic.zero.ass"}}},
        {"-t+0:00:05.00", {{"a.ass", "basic.plus5.ass"}, {"b.txt", "basic.plus5.srt"}, {"c.srt", "basic.plus5.vtt"}}},
        {"-t+0:00:02.00",
         {{"d.ass", "utf16le-crlf.plus2.ass"}, {"e.ass", "utf16be-lf.plus2.ass"}, {"f.ass", "sections-after-events.plus2.ass"}}},
        {"-f+" + video + "ntsc-100-frames.avi", {{"b.txt", "basic.plus3336.srt"}, {"c.srt", "basic.plus3336.vtt"}}},
        {"-f-" + video + "25fps.avi",
         {{"b.txt", "basic.minus1.srt"}, {"c.srt", "basic.minus1.vtt"}},
         {"f.ass", "g.ass", "h.srt", "i.vtt"}},
        {"-h" + fixtures + "/table-a.txt",
         {{"a.ass", "basic.hard.ass"}, {"b.txt", "basic.hard.srt"}, {"c.srt", "basic.hard.vtt"}}},
        {"-s" + fixtures + "/table-a.txt",
         {{"a.ass", "basic.soft.ass"}, {"b.txt", "basic.soft.srt"}, {"c.srt", "basic.soft.vtt"}}},
        {"-r25:23.976",
         {{"g.ass", "rate.25-23.976.ass"}, {"h.srt", "rate.25-23.976.srt"}, {"i.vtt", "rate.25-23.976.vtt"}}},
    };
    for (const Case& c : cases) {
        // A new folder for each case: names_in(output) is compared with an exact list, and files
        // from an earlier option would hide an output that this run failed to write.
        Folder folder;
        std::string input = folder / "subs", output = folder / "fixed";
        ASSERT_EQ(mkdir(input.c_str(), 0700), 0);
        fill_mixed_folder(input);
        std::vector<std::string> arguments{input, output};
        // With no option the argument is left out altogether, not passed as an empty string, so
        // the first case runs with just the two folders.
        if (!c.option.empty()) arguments.push_back(c.option);
        Outcome outcome = run_vaxlim(arguments);
        // the untimed event of f.ass is the worst of the files
        EXPECT_EQ(outcome.status, exit_incomplete) << c.option << ": " << outcome.console;
        for (const auto& [name, expected] : c.expected) {
            EXPECT_EQ(read_file(output + "/" + name), fixture(expected)) << c.option << " " << name;
        }
        // files that hold no subtitles are named before the work and get no output
        EXPECT_NE(outcome.errors.find(skipped_not_subtitles("empty.srt", because_empty)), std::string::npos) << c.option;
        EXPECT_NE(outcome.errors.find(skipped_not_subtitles("notes.txt", because_no_subtitle_format)), std::string::npos)
            << c.option;
        EXPECT_EQ(names_in(output),
                  (std::vector<std::string>{"a.ass", "b.txt", "c.srt", "d.ass", "e.ass", "f.ass", "g.ass", "h.srt", "i.vtt"}))
            << c.option;
        // The input must come through untouched: the same eleven names, with no output or
        // temporary file among them, and a.ass still equal to its fixture.
        EXPECT_EQ(names_in(input), mixed_names) << c.option;
        EXPECT_EQ(read_file(input + "/a.ass"), fixture("basic.ass")) << c.option;
        // each file's summary names it in both folders
        EXPECT_NE(outcome.console.find(file_names(in_folder(input, "b.txt"), in_folder(output, "b.txt"))),
                  std::string::npos)
            << c.option;
        // Rebuilds the closing block of the output, one line per input in the order of
        // mixed_names. Skipped is tested before warned, so the two files without subtitles get
        // their own line whatever the warned list says.
        std::string results = results_title;
        for (const std::string& name : mixed_names) {
            bool warned = std::find(c.warned.begin(), c.warned.end(), name) != c.warned.end();
            bool skipped = name == "empty.srt" || name == "notes.txt";
            results += skipped ? result_not_subtitles(name) : warned ? result_warnings(name) : result_done(name);
        }
        int warned = static_cast<int>(c.warned.size());
        // The numbers are the total, then done, with warnings, refused and skipped. By default one
        // file is warned about, giving 11, 8, 1, 0, 2; the "-f-" case warns about four, giving 11,
        // 5, 4, 0, 2. The last four add up to the first.
        results += results_total(11, 9 - warned, warned, 0, 2);
        // Must stay before the substr: if the output were shorter than the expected block, the
        // unsigned subtraction would wrap to a huge position and substr would throw
        // std::out_of_range instead of giving a readable failure.
        ASSERT_GE(outcome.output.size(), results.size()) << c.option;
        EXPECT_EQ(outcome.output.substr(outcome.output.size() - results.size()), results) << c.option;
    }
}

// Each input is put out of time in a different way, two by a constant shift and one by a change of
// rate, so one mapping reused for all three files could not pass.
TEST(Folders, OneFilmsTrackLinesUpThreeLanguagesAndEachSummaryShowsItsMapping) {
    // Wine's Media Foundation opens no film that holds a subtitle track
    if (!reads_containers() || windows_leg()) GTEST_SKIP() << "the build reads no subtitle track";
    Folder folder;
    std::string input = folder / "langs", output = folder / "synced", film = fixtures + "/align/track.mkv";
    ASSERT_EQ(mkdir(input.c_str(), 0700), 0);
    moved_copy(fixtures + "/align/film.srt", input + "/film.en.srt", "-t+0:00:03.20");
    moved_copy(fixtures + "/align/film.ass", input + "/film.ru.ass", "-t-0:00:00.80");
    moved_copy(fixtures + "/align/film.vtt", input + "/film.de.vtt", "-r23.976:25");
    // The option names a single film, not a folder of them, so the same track serves all three
    // subtitles and no pairing by name is involved.
    Outcome outcome = run_vaxlim({input, output, "-a" + film});
    ASSERT_EQ(outcome.status, exit_finished) << outcome.console;
    expect_times_near(read_file(output + "/film.en.srt"), fixture("align/film.srt"), 0, "en");
    // ASS writes times in hundredths of a second, SubRip and WebVTT in thousandths, and the
    // allowance here is the widest of the three.
    expect_times_near(read_file(output + "/film.ru.ass"), fixture("align/film.ass"), 10, "ru");
    expect_times_near(read_file(output + "/film.de.vtt"), fixture("align/film.vtt"), 1, "de");
    for (const char* name : {"film.de.vtt", "film.en.srt", "film.ru.ass"}) {
        std::string summary = file_names(in_folder(input, name), in_folder(output, name)) +
                              aligned_by_track(film, 1, "язык не указан, SubRip, строк: 1480");
        // The position anchors the next two searches. Without it, the trust line of another file
        // could be taken for this one's.
        std::size_t at = outcome.console.find(summary);
        ASSERT_NE(at, std::string::npos) << name << ": " << outcome.console;
        // its own mapping and how far it can be trusted, before the next file's summary
        std::size_t trust = outcome.console.find(alignment_lined_up(1480, 1480, 100), at);
        EXPECT_NE(trust, std::string::npos) << name;
        // For the last file there is no further heading: find returns npos, the largest size_t,
        // and the comparison still holds. Starting at at + 1 keeps a match that begins at the
        // summary itself from counting as the next file's.
        EXPECT_LT(trust, outcome.console.find("\nВходной файл", at + 1)) << name;
    }
    EXPECT_NE(outcome.output.find(results_total(3, 3, 0, 0, 0)), std::string::npos) << outcome.console;
}

// Pairing goes by the start of the name: ep01.en.srt and ep01.ru.srt share ep01.mkv, and "ep03 -
// the end.srt" goes with ep03.ogg although more words follow the episode's name.
TEST(Folders, ASeasonIsLinedUpEachEpisodeWithItsOwnFilmsSpeech) {
    if (!reads_containers()) GTEST_SKIP() << "the build reads no sound";
    Folder folder;
    std::string subs = folder / "season", films = folder / "films", output = folder / "synced";
    ASSERT_EQ(mkdir(subs.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(films.c_str(), 0700), 0);
    copy_fixture("speech/speech.mkv", films + "/ep01.mkv");
    copy_fixture("speech/speech.mp4", films + "/ep02.mp4");
    copy_fixture("speech/speech.ogg", films + "/ep03.ogg");
    // Shares ep01's name on purpose. Were it counted as a film, both ep01 subtitles would have two
    // candidates and be skipped, and the total of four done would fail.
    write_file(films + "/ep01.jpg", "not a film: a cover");
    std::string cues = fixtures + "/speech/cues.srt";
    moved_copy(cues, subs + "/ep01.en.srt", "-t+0:00:03.20");
    moved_copy(cues, subs + "/ep01.ru.srt", "-t-0:00:01.50");
    moved_copy(cues, subs + "/ep02.srt", "-t+0:00:00.80");
    moved_copy(cues, subs + "/ep03 - the end.srt", "-t+0:00:02.40");
    Outcome outcome = run_vaxlim({subs, output, "-a" + films});
    // Has to come before the status check: a run that lacks what it needs for speech would
    // otherwise count as a failure, not as a skipped test.
    if (speech_missing(outcome)) GTEST_SKIP() << outcome.console;
    ASSERT_EQ(outcome.status, exit_finished) << outcome.console;
    // the pairs come first, before any file's summary
    std::string pairs = pairs_title + pair_line("ep01.en.srt", "ep01.mkv") + pair_line("ep01.ru.srt", "ep01.mkv") +
                        pair_line("ep02.srt", "ep02.mp4") + pair_line("ep03 - the end.srt", "ep03.ogg");
    EXPECT_EQ(outcome.output.substr(0, pairs.size()), pairs);
    for (const char* name : {"ep01.en.srt", "ep01.ru.srt", "ep02.srt", "ep03 - the end.srt"}) {
        // speech starts where a cue is said from; an MP4's sound starts a frame late
        expect_times_near(read_file(output + "/" + name), fixture("speech/cues.srt"), 40, name);
    }
    EXPECT_NE(outcome.console.find(file_names(in_folder(subs, "ep02.srt"), in_folder(output, "ep02.srt")) +
                                   "Выровнять время по речи в видеофайле '" + in_folder(films, "ep02.mp4") + "'"),
              std::string::npos)
        << outcome.console;
    EXPECT_NE(outcome.output.find(results_total(4, 4, 0, 0, 0)), std::string::npos) << outcome.console;
    // a choice written before the folder goes for each of its films
    Outcome chosen = run_vaxlim({subs, folder / "spoken", "-aspeech:" + films});
    ASSERT_EQ(chosen.status, exit_finished) << chosen.console;
    EXPECT_EQ(chosen.output.substr(0, pairs.size()), pairs);
    // Compared with the first run's output, not with a fixture: naming speech outright must give
    // the same bytes as leaving the choice to the program.
    EXPECT_EQ(read_file(folder / "spoken/ep02.srt"), read_file(output + "/ep02.srt"));
}

TEST(Folders, AFolderOfVideosGivesEachSubtitleItsOwnRunningTime) {
    Folder folder;
    std::string subs = folder / "parts", videos = folder / "first", output = folder / "joined";
    ASSERT_EQ(mkdir(subs.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(videos.c_str(), 0700), 0);
    copy_fixture("video/25fps.avi", videos + "/ep01.avi");
    copy_fixture("video/ntsc-100-frames.avi", videos + "/ep02.avi");
    copy_fixture("basic.srt", subs + "/ep01.srt");
    copy_fixture("basic.vtt", subs + "/ep02.vtt");
    Outcome outcome = run_vaxlim({subs, output, "-f-" + videos});
    ASSERT_EQ(outcome.status, exit_finished) << outcome.console;
    EXPECT_EQ(read_file(output + "/ep01.srt"), fixture("basic.minus1.srt"));
    // Writes into the same folder as the run before, so the check of ep02.vtt below passes only if
    // the file left by "-f-" is replaced. An existing output of the same format does not stop a
    // run.
    Outcome forward = run_vaxlim({subs, output, "-f+" + videos});
    ASSERT_EQ(forward.status, exit_finished) << forward.console;
    EXPECT_EQ(read_file(output + "/ep02.vtt"), fixture("basic.plus3336.vtt"));
    // A hundred frames at NTSC's 30000/1001 a second last 3.33667 s. The expected shift is 3.336,
    // so the rest of the millisecond is dropped, not rounded up to 3.337.
    EXPECT_NE(forward.console.find(file_names(in_folder(subs, "ep02.vtt"), in_folder(output, "ep02.vtt")) +
                                   shift_line("+0:00:03.336")),
              std::string::npos)
        << forward.console;
}

TEST(Folders, ASubtitleWithNoFilmOrTwoIsNamedAndSkipped) {
    Folder folder;
    std::string subs = folder / "subs", videos = folder / "videos", output = folder / "out";
    ASSERT_EQ(mkdir(subs.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(videos.c_str(), 0700), 0);
    copy_fixture("video/25fps.avi", videos + "/ep01.avi");
    copy_fixture("video/25fps.avi", videos + "/ep02.avi");
    // AVI bytes under an .mkv name are enough here: ep02.srt is expected to be skipped because two
    // names fit it, whatever the two files hold.
    copy_fixture("video/25fps.avi", videos + "/ep02.mkv");
    copy_fixture("basic.srt", subs + "/ep01.srt");
    copy_fixture("basic.srt", subs + "/ep010.srt");  // ep01's name, then more of a name: not ep01's
    copy_fixture("basic.srt", subs + "/ep02.srt");
    Outcome outcome = run_vaxlim({subs, output, "-f+" + videos});
    // One subtitle is written and two are skipped for want of a single film, and the status is
    // still exit_error. In the mixed folder, files without subtitles are skipped as well, yet that
    // run ends with exit_incomplete.
    EXPECT_EQ(outcome.status, exit_error) << outcome.console;
    EXPECT_NE(outcome.errors.find(skipped_without_film("ep010.srt", videos)), std::string::npos) << outcome.errors;
    EXPECT_NE(outcome.errors.find(skipped_two_films("ep02.srt", "ep02.avi", "ep02.mkv")), std::string::npos)
        << outcome.errors;
    EXPECT_EQ(outcome.output.substr(0, pairs_title.size() + pair_line("ep01.srt", "ep01.avi").size()),
              pairs_title + pair_line("ep01.srt", "ep01.avi"));
    EXPECT_EQ(names_in(output), std::vector<std::string>{"ep01.srt"});
    // Subtitles without a film of their own count as skipped, the last number, not as refused: 3
    // in all, 1 done, 0 warned about, 0 refused, 2 skipped.
    EXPECT_NE(outcome.output.find(result_done("ep01.srt") + result_no_film("ep010.srt") + result_no_film("ep02.srt") +
                                  results_total(3, 1, 0, 0, 2)),
              std::string::npos)
        << outcome.output;
}

TEST(Folders, ARefusedFileIsNamedWithItsReasonAndTheOthersAreWritten) {
    Folder folder;
    std::string subs = folder / "subs", output = folder / "out";
    ASSERT_EQ(mkdir(subs.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(output.c_str(), 0700), 0);
    copy_fixture("basic.srt", subs + "/a.srt");
    copy_fixture("basic.ass", subs + "/b.srt");   // the output there holds SubRip: not replaced
    // The header makes this recognisable as ASS, but there is nothing to retime. It is therefore
    // expected among the refused files, unlike notes.txt of the mixed folder, whose format is not
    // recognised and which is skipped.
    write_file(subs + "/c.ass", "[Script Info]\nTitle: no events\n");
    copy_fixture("basic.srt", output + "/b.srt");
    Outcome outcome = run_vaxlim({subs, output, "-t+0:00:05.00"});
    EXPECT_EQ(outcome.status, exit_error) << outcome.console;
    EXPECT_EQ(read_file(output + "/a.srt"), fixture("basic.plus5.srt"));
    EXPECT_EQ(read_file(output + "/b.srt"), fixture("basic.srt"));
    // b.srt is the file put there beforehand, already shown to be unchanged; c.ass must leave no
    // output at all, not even an empty one.
    EXPECT_EQ(names_in(output), (std::vector<std::string>{"a.srt", "b.srt"}));
    std::string refused_b = other_format_output(in_folder(output, "b.srt"), "SubRip", "SSA/ASS");
    EXPECT_NE(outcome.errors.find(refused_b), std::string::npos) << outcome.errors;
    EXPECT_NE(outcome.errors.find(not_subtitles(in_folder(subs, "c.ass"), because_no_events)), std::string::npos)
        << outcome.errors;
    EXPECT_NE(outcome.output.find(result_done("a.srt") + result_refused("b.srt", refused_b) +
                                  result_refused("c.ass", because_no_events) + results_total(3, 1, 0, 2, 0)),
              std::string::npos)
        << outcome.output;
}

TEST(Folders, AFilmThatCannotBeReadRefusesItsSubtitles) {
    if (!reads_containers()) GTEST_SKIP() << "the build reads no films";
    Folder folder;
    std::string subs = folder / "subs", films = folder / "films", output = folder / "out";
    ASSERT_EQ(mkdir(subs.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(films.c_str(), 0700), 0);
    // An empty file still has a film's name, so both subtitles are paired with it and the failure
    // comes when it is read. That makes them refused (2, 0, 0, 2, 0), not skipped for having no
    // film.
    write_file(films + "/ep01.mkv", "");
    copy_fixture("speech/cues.srt", subs + "/ep01.en.srt");
    copy_fixture("speech/cues.srt", subs + "/ep01.ru.srt");
    Outcome outcome = run_vaxlim({subs, output, "-a" + films});
    EXPECT_EQ(outcome.status, exit_error) << outcome.console;
    std::string unread = reference_unread(in_folder(films, "ep01.mkv"), because_empty);
    // said once for each of its subtitles, under that subtitle's summary
    std::size_t first = outcome.errors.find(unread);
    ASSERT_NE(first, std::string::npos) << outcome.errors;
    EXPECT_NE(outcome.errors.find(unread, first + 1), std::string::npos) << outcome.errors;
    EXPECT_NE(outcome.output.find(result_refused("ep01.en.srt", because_empty) +
                                  result_refused("ep01.ru.srt", because_empty) + results_total(2, 0, 0, 2, 0)),
              std::string::npos)
        << outcome.output;
    EXPECT_TRUE(names_in(output).empty());
}

TEST(Folders, SlipsOfTheFoldersWriteNothing) {
    Folder folder;
    std::string subs = folder / "subs", nothing = folder / "nothing";
    ASSERT_EQ(mkdir(subs.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(nothing.c_str(), 0700), 0);
    copy_fixture("basic.srt", subs + "/a.srt");
    write_file(folder / "file.srt", "old");
    write_file(nothing + "/readme.txt", "plain text\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string errors;
    };
    // The fourth argument list spells the input folder as subs + "/.", so a plain comparison of
    // the two arguments as text would not notice that they are the same place.
    const Case cases[] = {
        {{subs, folder / "file.srt", "-t+1"}, output_not_folder(folder / "file.srt")},
        {{subs, "-", "-t+1"}, output_not_folder("-")},
        {{subs, subs, "-t+1"}, output_is_input_folder(subs)},
        {{subs, subs + "/.", "-t+1"}, output_is_input_folder(subs + "/.")},
        // the option is read before any file is looked at, as for one file
        {{nothing, folder / "out", "-t+x"}, bad_shift("-t+x")},
        {{nothing, folder / "out", "-t+1"},
         skipped_not_subtitles("readme.txt", because_no_subtitle_format) + no_subtitle_files(nothing)},
    };
    for (const Case& c : cases) {
        Outcome outcome = run_vaxlim(c.arguments);
        // The whole error text is compared, not searched. In the "-t+x" case this shows that
        // readme.txt was not mentioned, so the bad option ended the run before the folder's files
        // were reported on.
        EXPECT_EQ(outcome.errors, c.errors) << c.arguments[1];
        EXPECT_EQ(outcome.status, exit_error) << c.arguments[1];
        EXPECT_EQ(names_in(subs), std::vector<std::string>{"a.srt"}) << c.arguments[1];
        EXPECT_EQ(read_file(folder / "file.srt"), "old");
        // Even with a correct option, a folder without subtitles must not leave a newly made,
        // empty output folder behind.
        EXPECT_FALSE(exists(folder / "out")) << c.arguments[1];
    }
}

TEST(Folders, AMissingOutputFolderIsMade) {
    Folder folder;
    std::string subs = folder / "subs";
    ASSERT_EQ(mkdir(subs.c_str(), 0700), 0);
    copy_fixture("basic.vtt", subs + "/a.vtt");
    Outcome outcome = run_vaxlim({subs, folder / "new", "-t+0:00:05.00"});
    EXPECT_EQ(outcome.status, exit_finished) << outcome.console;
    EXPECT_EQ(read_file(folder / "new/a.vtt"), fixture("basic.plus5.vtt"));
}

// Stopped while some outputs are written and one is being written: the finished
// ones stay whole, the one in the middle leaves nothing, not even its temporary file.
TEST(Folders, AnInterruptedRunKeepsEveryFinishedFileAndNoPartialOne) {
    if (windows_leg()) GTEST_SKIP() << "a signal, not a console's Ctrl+C";
    Folder folder;
    std::string subs = folder / "subs", output = folder / "out";
    ASSERT_EQ(mkdir(subs.c_str(), 0700), 0);
    // every cue 5 s later, as -t+5 writes it
    std::string cues, moved;
    // For the last cue, i = 149999, the start is 29999800 ms, written 08:19:59,800; five seconds
    // later it is 08:20:04,800. The carry into minutes comes from the division, so the moved text
    // needs no separate arithmetic.
    auto time_of = [](long ms) {
        char text[32];
        std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld,%03ld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                      ms % 1000);
        return std::string(text);
    };
    // The size is what makes the test possible: 150000 cues come to about 6.3 MB a file, so
    // writing one lasts long enough for the polling below to see its temporary file.
    for (long i = 0; i < 150000; ++i) {
        cues += std::to_string(i + 1) + "\n" + time_of(i * 200) + " --> " + time_of(i * 200 + 150) + "\nline\n\n";
        moved += std::to_string(i + 1) + "\n" + time_of(i * 200 + 5000) + " --> " + time_of(i * 200 + 5150) + "\nline\n\n";
    }
    const int files = 40;
    for (int i = 0; i < files; ++i) write_file(subs + "/part" + std::to_string(100 + i) + ".srt", cues);
    bool stopped_midway = false;
    for (int attempt = 0; attempt < 20 && !stopped_midway; ++attempt) {
        // Each attempt gets its own output folder, since finished files of an earlier attempt
        // would look like progress of this one.
        std::string command_output = output + std::to_string(attempt);
        Running running = start_vaxlim({subs, command_output, "-t+5"});
        // Guards the kill calls below: a pid of 0 would signal the test's own process group, and
        // -1 every process it may signal.
        ASSERT_GT(running.child, 0);
        // stopped once a file is finished and another is on its way: a temporary beside it
        for (int wait = 0; wait < 20000; ++wait) {
            std::vector<std::string> names = names_in(command_output);
            bool finished = false, temporary = false;
            for (const std::string& name : names) (name[0] == '.' ? temporary : finished) = true;
            if (finished && temporary) {
                // The first listing may be out of date by now, so the child is frozen and the
                // folder read again; the decision rests on the second listing. SIGSTOP cannot be
                // caught or ignored, so the program cannot tidy up in between.
                kill(running.child, SIGSTOP);
                names = names_in(command_output);
                finished = temporary = false;
                for (const std::string& name : names) (name[0] == '.' ? temporary : finished) = true;
                // The temporary file is counted too: with 39 finished and one on its way there are
                // 40 names and the attempt is refused, so at least one file has not been started
                // when the interrupt comes.
                stopped_midway = finished && temporary && names.size() < files;
                // SIGINT sent to a stopped process stays pending, and the SIGCONT after it lets
                // the process run and receive it. If the moment was missed, SIGCONT alone lets the
                // run go on to its normal end.
                kill(running.child, stopped_midway ? SIGINT : SIGCONT);
                if (stopped_midway) kill(running.child, SIGCONT);
                break;
            }
            usleep(200);
        }
        Outcome outcome = finish_vaxlim(running);
        if (!stopped_midway) continue;
        // 128 plus the signal's number is the shell's convention for a process ended by a signal:
        // 130 for SIGINT.
        EXPECT_EQ(outcome.status, 128 + SIGINT);
        std::vector<std::string> left = names_in(command_output);
        EXPECT_FALSE(left.empty());
        EXPECT_LT(left.size(), static_cast<std::size_t>(files));
        for (const std::string& name : left) {
            ASSERT_NE(name[0], '.') << "a temporary file was left: " << name;
            // EXPECT_TRUE over ==, because EXPECT_EQ would print both texts, megabytes each, when
            // they differ.
            EXPECT_TRUE(read_file(command_output + "/" + name) == moved) << name << " is not whole";
        }
    }
    // Without this, a test in which all twenty attempts missed the moment would pass having
    // checked nothing.
    EXPECT_TRUE(stopped_midway) << "no run was caught between two files";
}

TEST(Folders, WindowsNamesTheFoldersItsOwnWay) {
    if (!windows_leg()) GTEST_SKIP() << "Windows' names";
    Folder folder;
    ASSERT_EQ(mkdir((folder / "subs").c_str(), 0700), 0);
    copy_fixture("basic.srt", folder / "subs/a.srt");
    // Wine's drive Z: is /; a folder named with a backslash at its end, the output relative to the current one
    std::string windows_folder = "Z:" + folder.path() + "/subs\\";
    // Turns "Z:/tmp/x/subs\" into "Z:\tmp\x\subs\", so the program gets a path with backslashes
    // throughout, the last one included.
    for (char& c : windows_folder) c = c == '/' ? '\\' : c;
    RunOptions options;
    // The program's current folder, against which the relative "fixed" is resolved; this is why
    // the output is then read from folder / "fixed/a.srt".
    options.folder = folder.path();
    Outcome outcome = run_vaxlim({windows_folder, "fixed", "-t+0:00:05.00"}, options);
    ASSERT_EQ(outcome.status, exit_finished) << outcome.console;
    EXPECT_EQ(read_file(folder / "fixed/a.srt"), fixture("basic.plus5.srt"));
    // in_folder would not do here: windows_folder already ends in a backslash, and the printed
    // name must not have a second one. The output is shown relative, as it was given.
    EXPECT_NE(outcome.console.find(file_names(windows_folder + "a.srt", "fixed\\a.srt")), std::string::npos)
        << outcome.console;
}
