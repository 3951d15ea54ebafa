#pragma once
// Runs the built program, on Linux or through Wine, and holds the files the cases use.
#include <sys/types.h>

#include <string>
#include <vector>

inline const std::string fixtures = FIXTURES_FOLDER;

// The exit statuses: a run that did all it was asked, a run ended by an error message,
// the usage screen, and a run that wrote its output without doing all it was asked.
constexpr int exit_finished = 0;
constexpr int exit_error = 1;
constexpr int exit_usage = 2;
constexpr int exit_incomplete = 3;

struct Outcome {
    int status;            // 128 and the signal's number where one ended the program
    std::string console;   // standard output, then standard error, in UTF-8
    std::string output;    // standard output, in UTF-8
    std::string errors;    // standard error, in UTF-8
    std::string bytes;     // standard output as the program wrote it
};

struct RunOptions {
    std::string folder = ".";
    std::string locale = "C.UTF-8";  // LC_ALL; none where empty
    std::string wine_locale = "ru_RU.CP1251";  // Wine's code pages follow it: ANSI 1251, OEM 866
    bool as_nobody = false;
    bool linux_build = false;  // the Linux build even where the cases run the Windows one
    std::string binary = VAXLIM_BINARY;
    std::string standard_input = "/dev/null";  // the file standard input reads
    std::vector<std::string> environment;       // more variables, such as LANGUAGE=en
    // Limits of the program's process, in bytes (ulimit -v and -f); 0: none.
    unsigned long long memory_limit = 0;
    unsigned long long file_size_limit = 0;
};

struct Running {
    pid_t child;  // -1 where the program could not be started
    int output;   // the ends of the pipes its standard output and standard error go to
    int errors;
    bool windows_console;
};

// Starts the program without a controlling terminal, so the key wait reads standard input.
Running start_vaxlim(const std::vector<std::string>& arguments, const RunOptions& options = RunOptions());

// In a forked child: runs the command with exactly this environment, or ends with 127.
[[noreturn]] void exec_in_child(const std::vector<std::string>& command, const std::vector<std::string>& environment);

// A shell command under script(1), in a terminal of its own, in the folder: keys
// are written to `keys`, what the terminal shows is read from `shown`.
struct InTerminal {
    pid_t child;  // -1 where it could not be started
    int keys;
    int shown;
};
InTerminal start_in_terminal(const std::string& command, const std::string& folder,
                             const std::vector<std::string>& environment);

// Waits for the program to end and gives what it printed.
Outcome finish_vaxlim(Running running);

Outcome run_vaxlim(const std::vector<std::string>& arguments, const RunOptions& options = RunOptions());

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);
std::string fixture(const std::string& name);

// A fresh folder per test, removed afterwards.
class Folder {
public:
    Folder();
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Where VAXLIM_WINDOWS_EXE is set, the cases run the Windows build through Wine.
bool windows_leg();
const char* windows_exe();
inline const char* const wine_program = "/usr/lib/wine/wine64";
// What a Windows program needs to run under Wine, in the given locale.
std::vector<std::string> wine_environment(const std::string& locale);

// Whether the program under test reads containers other than AVI.
bool reads_containers();
// A run of -a against speech that could not detect it: the message names the package to install.
inline bool speech_missing(const Outcome& outcome) {
    return outcome.console.find("libwebrtc") != std::string::npos;
}

// One byte a UTF-16 LE unit: enough to compare lines and read ASCII digits.
std::string narrow_utf16le(const std::string& bytes);

// The names in a folder, sorted, without . and ..
std::vector<std::string> names_in(const std::string& folder);

// The files of the shared corpus of real subtitle files; none where it is absent.
std::vector<std::string> corpus_names();
