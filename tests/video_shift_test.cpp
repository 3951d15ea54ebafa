// -f: the shift is the running time of a video file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "expected_texts.h"
#include "harness.h"

TEST(VideoShift, MovesEveryEventByTheRunningTimeOfTheVideo) {
    struct Case {
        const char* sign;
        const char* file;
        const char* shown_shift;
        const char* first_event;  // the times of the first Dialogue line, at 0:00:01.00 to 0:00:03.50 before
        bool container;           // not AVI: read only where the build has a reader for it
    };
    const Case cases[] = {
        {"+", "25fps.avi", "+0:00:01.00", "0:00:02.00,0:00:04.50", false},
        {"-", "25fps.avi", "-0:00:01.00", "0:00:00.00,0:00:02.50", false},
        {"+", "ntsc-100-frames.avi", "+0:00:03.33", "0:00:04.33,0:00:06.83", false},  // 3336 ms
        {"+", "audio-first.avi", "+0:00:01.00", "0:00:02.00,0:00:04.50", false},
        {"+", "50-frames-25fps.mkv", "+0:00:02.00", "0:00:03.00,0:00:05.50", true},
        {"+", "ntsc-100-frames.mp4", "+0:00:03.33", "0:00:04.33,0:00:06.83", true},  // the movie's 3337 ms
        // the whole presentation: the sound's 7360 ms, not the picture's 5000
        {"+", "audio-outlasts-video.mp4", "+0:00:07.36", "0:00:08.36,0:00:10.86", true},
        // Matroska's 7424 ms: 1000 + 7424 and 3500 + 7424, to the hundredth below
        {"+", "audio-outlasts-video.mkv", "+0:00:07.42", "0:00:08.42,0:00:10.92", true},
        {"+", "25-frames-25fps.webm", "+0:00:01.00", "0:00:02.00,0:00:04.50", true},
        {"+", "75-frames-25fps.ts", "+0:00:03.00", "0:00:04.00,0:00:06.50", true},
    };
    for (const Case& c : cases) {
        Folder folder;
        std::string video = fixtures + "/video/" + c.file;
        Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-f" + (c.sign + video)});
        if (windows_leg() && std::string(c.file) == "75-frames-25fps.ts") {
            EXPECT_EQ(outcome.console, cannot_open_video(video, because_unknown_video));
            EXPECT_EQ(outcome.status, exit_error);
            continue;
        }
        if (c.container && !reads_containers()) {
            EXPECT_EQ(outcome.console, cannot_open_video(video, only_avi_read));
            EXPECT_EQ(outcome.status, exit_error) << c.file;
            EXPECT_FALSE(exists(folder / "out.ass"));
            continue;
        }
        EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", folder / "out.ass", c.shown_shift)) << c.file;
        EXPECT_NE(read_file(folder / "out.ass").find(std::string("Dialogue: 0,") + c.first_event + ",Default,,0,0,0,,Привет"),
                  std::string::npos)
            << c.file;
        EXPECT_EQ(outcome.status, exit_finished) << c.file;
    }
}

TEST(VideoShift, AFileThatIsNoVideoEndsTheRunBeforeAnyScriptIsOpened) {
    Folder folder;
    write_file(folder / "text.avi", "not a film at all");
    write_file(folder / "empty.avi", "");
    // a header that stops in the middle of the stream list
    write_file(folder / "cut.avi", read_file(fixtures + "/video/25fps.avi").substr(0, 150));
    // files that are not AVI at all go to the reader of other containers, where the build has one
    const std::string other = !reads_containers() ? only_avi_read
                              : windows_leg()     ? because_unknown_video
                                                  : because_not_video;
    const std::pair<std::string, std::string> cases[] = {
        {folder / "missing.avi", because_missing},
        {folder.path(), because_folder},
        {folder / "text.avi", other},
        {folder / "empty.avi", because_not_video},
        {folder / "cut.avi", because_damaged_headers},
        {fixtures + "/video/audio-only.avi", because_no_video_stream},
        {fixtures + "/basic.ass", other},
        {fixtures + "/video/audio-only.mp4", reads_containers() ? because_no_video_stream : other},
    };
    for (const auto& [name, reason] : cases) {
        Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-f+" + name});
        EXPECT_EQ(outcome.console, cannot_open_video(name, reason));
        EXPECT_EQ(outcome.status, exit_error) << name;
        EXPECT_FALSE(exists(folder / "out.ass")) << name;
    }
}

// As the manual page says: Wine's Media Foundation opens no film that holds a subtitle track.
TEST(VideoShift, UnderWineAFilmWithASubtitleTrackIsRefused) {
    if (!windows_leg()) GTEST_SKIP() << "Wine's Media Foundation";
    Folder folder;
    for (const char* film : {"subrip-track.mkv", "mov-text-track.mp4", "mov-text-track.mov"}) {
        const std::string name = fixtures + "/video/" + film;
        Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-f+" + name});
        EXPECT_EQ(outcome.console, cannot_open_video(name, because_unknown_video));
        EXPECT_EQ(outcome.status, exit_error) << film;
        EXPECT_FALSE(exists(folder / "out.ass")) << film;
    }
}

// A build that reads containers, on a system where libavformat is there but will not load.
TEST(VideoShift, ALibavformatThatWillNotLoadIsNamedForInstalling) {
    if (windows_leg() || !reads_containers()) GTEST_SKIP() << "only the Linux build with libavformat loads it";
    Folder folder;
    // The loader looks here first, and an empty file is no library.
    write_file(folder / ("libavformat.so." LIBAVFORMAT_MAJOR), "");
    RunOptions options;
    options.environment = {"LD_LIBRARY_PATH=" + folder.path()};
    std::string video = fixtures + "/video/50-frames-25fps.mkv";
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-f+" + video}, options);
    EXPECT_EQ(outcome.console, cannot_open_video(video, because_library_missing("libavformat" LIBAVFORMAT_MAJOR)));
    EXPECT_EQ(outcome.status, exit_error);
    EXPECT_FALSE(exists(folder / "out.ass"));
}

TEST(VideoShift, AFourGigabyteFilmIsProbedByItsHeaders) {
    Folder folder;
    write_file(folder / "film.avi", read_file(fixtures + "/video/ntsc-100-frames.avi"));
    if (truncate((folder / "film.avi").c_str(), 4LL << 30) != 0) GTEST_SKIP() << "no room for a sparse 4 GB file";
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-f+" + (folder / "film.avi")});
    EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", folder / "out.ass", "+0:00:03.33"));
    EXPECT_EQ(outcome.status, exit_finished);
}

// A script holds hundredths: the video's 3336 ms are 3.33 s either way, as the summary says.
TEST(VideoShift, AScriptMovesBackByTheHundredthsTheSummaryShows) {
    Folder folder;
    const std::string video = fixtures + "/video/ntsc-100-frames.avi";
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-f-" + video});
    // the first event and the dotted one start before 3.33 s and stop at zero
    EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", folder / "out.ass", "-0:00:03.33") + events_stopped(2, 0));
    EXPECT_NE(read_file(folder / "out.ass").find("Dialogue: 0,0:00:00.00,0:00:00.17,Default,,0,0,0,,Привет, мир"),
              std::string::npos);
    EXPECT_NE(read_file(folder / "out.ass").find("Dialogue: 0,0:00:56.67,0:00:59.17,Default"), std::string::npos);
    EXPECT_EQ(outcome.status, exit_finished);
}

// The first bytes of a film, as a download that stopped gives them: a media library may wait
// for the rest forever, and the run must end by itself.
TEST(VideoShift, APartlyDownloadedFilmEndsTheRunWithinTheLimit) {
    if (!reads_containers()) GTEST_SKIP() << "the build reads AVI files only";
    Folder folder;
    write_file(folder / "cut.mkv", read_file(fixtures + "/video/50-frames-25fps.mkv").substr(0, 600));
    write_file(folder / "out.ass", "a file that was good\n");
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-f+" + (folder / "cut.mkv")});
    if (windows_leg()) {
        // Wine's Media Foundation waits for the rest of the file: refused at the limit, nothing written
        EXPECT_EQ(outcome.console, cannot_open_video(folder / "cut.mkv", because_not_measured_in_time));
        EXPECT_EQ(outcome.status, exit_error);
        EXPECT_EQ(read_file(folder / "out.ass"), "a file that was good\n");
    } else {
        // libavformat reads the length its first bytes state: 50 frames at 25 a second
        EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", folder / "out.ass", "+0:00:02.00"));
        EXPECT_EQ(outcome.status, exit_finished);
    }
}
