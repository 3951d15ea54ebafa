/*
 * Runs the folder functions against real files in a scratch folder that each test needing the disk
 * makes for itself. The expectations avoid naming the separator the platform uses, so the same
 * tests hold for either way of joining a path.
 */
#include "bytes/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary one, removed afterwards.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        // The random number keeps runs that share the temporary folder apart.
        path = fs::temp_directory_path() / ("vaxlim-folders-" + std::to_string(std::random_device()()));
        fs::create_directories(path);
    }
    ~ScratchFolder() {
        // With an error code remove_all reports a failed removal instead of throwing it, and an
        // exception leaving a destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

void touch(const std::string& path) {
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete when touch returns.
    std::ofstream(path, std::ios::binary) << "x";
}

}  // namespace

TEST(Folders, AListingHoldsTheFilesByNameAndNotTheFoldersInIt) {
    ScratchFolder scratch;
    for (const char* name : {"b.srt", "a.ass", "B.vtt", ".hidden", "ep 01.srt"}) touch(scratch / name);
    fs::create_directory(scratch / "inner");
    // A file one level down shows that the listing does not descend.
    touch(scratch / "inner/deep.srt");
    FolderListing listing = list_folder(scratch.path.string());
    ASSERT_TRUE(listing.read);
    // The order is that of the bytes: '.' (0x2E) comes before 'B' (0x42), and 'B' before 'a'
    // (0x61).
    EXPECT_EQ(listing.names, (std::vector<std::string>{".hidden", "B.vtt", "a.ass", "b.srt", "ep 01.srt"}));
}

TEST(Folders, AnEmptyFolderListsNothingAndAMissingOneSaysWhy) {
    ScratchFolder scratch;
    FolderListing empty = list_folder(scratch.path.string());
    EXPECT_TRUE(empty.read);
    EXPECT_TRUE(empty.names.empty());
    FolderListing missing = list_folder(scratch / "missing");
    EXPECT_FALSE(missing.read);
    EXPECT_EQ(missing.problem.kind, FileProblemKind::missing);
}

TEST(Folders, AFolderIsMadeOnceAndAFileIsNoFolder) {
    ScratchFolder scratch;
    FileProblem problem;
    EXPECT_TRUE(make_folder(scratch / "new", problem));
    EXPECT_TRUE(is_folder(scratch / "new"));
    EXPECT_TRUE(make_folder(scratch / "new", problem));  // there already
    touch(scratch / "file");
    // The name is taken, but by a file, so the allowance for a folder already there does not
    // apply.
    EXPECT_FALSE(make_folder(scratch / "file", problem));
    EXPECT_NE(problem.kind, FileProblemKind::none);
    EXPECT_FALSE(is_folder(scratch / "file"));
    EXPECT_TRUE(is_present(scratch / "file"));
    EXPECT_FALSE(is_present(scratch / "nothing"));
    // Just the last part of a path is made, so a missing parent is a failure.
    EXPECT_FALSE(make_folder(scratch / "no/such/parent", problem));
}

TEST(Folders, TheSameFolderIsKnownWhateverNameLeadsThere) {
    ScratchFolder scratch;
    fs::create_directory(scratch / "subs");
    fs::create_directory(scratch / "other");
    EXPECT_TRUE(same_folder(scratch / "subs", scratch / "subs"));
    EXPECT_TRUE(same_folder(scratch / "subs", path_in_folder(scratch / "subs", ".")));
    // Goes out of the folder and back in: the text differs, the folder does not.
    EXPECT_TRUE(same_folder(scratch / "subs", path_in_folder(path_in_folder(scratch / "subs", ".."), "subs")));
    EXPECT_FALSE(same_folder(scratch / "subs", scratch / "other"));
    EXPECT_FALSE(same_folder(scratch / "subs", scratch / "missing"));
}

TEST(Folders, AFileNameIsJoinedToItsFolderOnce) {
    std::string joined = path_in_folder("subs", "a.srt");
    EXPECT_EQ(joined.size(), std::string("subs/a.srt").size());
    EXPECT_EQ(joined.substr(0, 4), "subs");
    // Position 4 holds the separator, which is stepped over unchecked because it may be either
    // slash.
    EXPECT_EQ(joined.substr(5), "a.srt");
    // a folder named with its separator gets no second one
    EXPECT_EQ(path_in_folder(joined.substr(0, 5), "a.srt"), joined);
}
