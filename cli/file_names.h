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

// What follows the last dot of the name's last part, in lower case; empty when it has
// none, or only the dot of a hidden file's name.
inline std::string extension_of(const std::string& name) {
    std::size_t dot = name.find_last_of("./\\");
    if (dot == std::string::npos || name[dot] != '.' || dot == 0 || name[dot - 1] == '/' || name[dot - 1] == '\\')
        return "";
    std::string extension = name.substr(dot + 1);
    for (char& c : extension) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return extension;
}
