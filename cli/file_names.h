#pragma once
#include <string>

// The name written so that it cannot read as an option and still means the same
// file (./-t on Linux, .\-t on Windows); empty where no file can have that name.
std::string name_apart_from_options(const std::string& name);

// "-" as in other tools; the names of the devices too, as they are no files to replace.
inline bool names_standard_input(const std::string& name) {
    return name == "-" || name == "/dev/stdin";
}

inline bool names_standard_output(const std::string& name) {
    return name == "-" || name == "/dev/stdout";
}
