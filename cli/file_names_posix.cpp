#include "cli/file_names.h"

// "/?" is a file in the root; "/./?" is the same one.
std::string name_apart_from_options(const std::string& name) {
    return name[0] == '/' ? "/." + name : "./" + name;
}
