#pragma once
#include <string>

// The name written so that it cannot read as an option and still means the same
// file (./-t on Linux, .\-t on Windows); empty where no file can have that name.
std::string name_apart_from_options(const std::string& name);
