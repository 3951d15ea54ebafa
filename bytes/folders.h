#pragma once
#include <string>
#include <vector>

#include "bytes/file_problem.h"

// Folders named as typed; each platform lists and makes them its own way.

// A folder's files by name, in byte order; folders in it are left out.
struct FolderListing {
    bool read = false;
    FileProblem problem;
    std::vector<std::string> names;
};

bool is_folder(const std::string& name);
// Anything is there by that name: a file, a folder, a device.
bool is_present(const std::string& name);
FolderListing list_folder(const std::string& name);
// True when the folder is there afterwards: it was, or it has been made.
bool make_folder(const std::string& name, FileProblem& problem);
// Both names lead to the same folder, however each is written.
bool same_folder(const std::string& one, const std::string& other);
// The name of a file in the folder, with the platform's separator.
std::string path_in_folder(const std::string& folder, const std::string& name);
