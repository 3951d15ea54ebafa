#include "cli/file_names.h"

// A colon names a stream of a file, and the others are never in a name.
std::string name_apart_from_options(const std::string& name) {
    if (name.find_first_of(":?*<>|\"") != std::string::npos) return "";
    return ".\\" + name;
}
