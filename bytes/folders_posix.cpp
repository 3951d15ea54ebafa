/*
 * Answers questions about folders through stat, opendir and mkdir, and joins names into paths.
 * Nothing is kept between calls. A system failure reaches the caller as plain false or as a
 * problem made from errno, so errno has to be read before another call can change it.
 */
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

#include "bytes/folders.h"

bool is_folder(const std::string& name) {
    struct stat status;
    return stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool is_present(const std::string& name) {
    struct stat status;
    return stat(name.c_str(), &status) == 0;
}

// Links count as what they lead to: a linked file is listed, a linked folder is not.
FolderListing list_folder(const std::string& name) {
    FolderListing listing;
    DIR* folder = opendir(name.c_str());
    if (folder == nullptr) {
        listing.problem = file_problem_from_system(errno);
        return listing;
    }
    // readdir ends an error and the listing's end alike; only errno tells them apart.
    for (;;) {
        // Reset each round: the stat below fails on a link that leads nowhere, and its errno would
        // pass for a failed readdir.
        errno = 0;
        dirent* entry = readdir(folder);
        if (entry == nullptr) break;
        std::string file = entry->d_name;
        struct stat status;
        if (stat(path_in_folder(name, file).c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            listing.names.push_back(file);
        }
    }
    // Taken before closedir, which may set errno itself.
    int failure = errno;
    closedir(folder);
    if (failure != 0) {
        listing.problem = file_problem_from_system(failure);
        // A listing is whole or empty: names gathered before the failure are not handed out.
        listing.names.clear();
        return listing;
    }
    std::sort(listing.names.begin(), listing.names.end());
    listing.read = true;
    return listing;
}

bool make_folder(const std::string& name, FileProblem& problem) {
    // A folder already there, or a link to one, counts as made; problem is then left as it was.
    if (mkdir(name.c_str(), 0777) == 0 || (errno == EEXIST && is_folder(name))) return true;
    problem = file_problem_from_system(errno);
    return false;
}

bool same_folder(const std::string& one, const std::string& other) {
    struct stat first;
    struct stat second;
    // An inode number is unique only within its device, so both must agree. Two missing names are
    // not the same folder.
    return stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

std::string path_in_folder(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}
