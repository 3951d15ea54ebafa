/*
 * Forks the program under test, as a Linux build or through Wine, with its standard streams
 * redirected, and turns what it printed and how it ended into an Outcome. Starting and finishing
 * are separate steps, so a case can act while the program runs; the Running value carries the
 * process and the read ends of its pipes from one to the other and must be finished once.
 * VAXLIM_WINDOWS_EXE decides the leg for the whole run. The rest handles files, temporary folders
 * and listings for the cases.
 */
#include "harness.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Its console speaks CP866.

std::string convert(const std::string& text, const char* from, const char* to) {
    iconv_t converter = iconv_open(to, from);
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    // A CP866 byte takes at most three bytes in UTF-8, so four per input byte leaves room to
    // spare.
    std::vector<char> out_buffer(text.size() * 4 + 16);
    char* out = out_buffer.data();
    std::size_t out_left = out_buffer.size();
    iconv(converter, &in, &in_left, &out, &out_left);
    iconv_close(converter);
    // iconv lowers out_left as it writes, so the difference is the length produced.
    return std::string(out_buffer.data(), out_buffer.size() - out_left);
}

// A Windows console in text mode ends its lines in CR LF, in the OEM code page.
std::string windows_console_text(const std::string& bytes) {
    std::string text = convert(bytes, "CP866", "UTF-8");
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops a CR only directly before an LF: "a\r\nb\rc" becomes "a\nb\rc", so a lone CR the
        // program printed still shows in comparisons.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lines += text[i];
    }
    return lines;
}


bool through_wine(const RunOptions& options) {
    return windows_leg() && !options.linux_build;
}

// Everything the program printed on both, until it has ended. A service that Wine starts
// for it may hold the pipes open long after, so their ends cannot be waited for.
void read_console(const Running& running, std::string& output, std::string& errors, int& status) {
    // Same order as the pollfd array below, so index i pairs a pipe with its text.
    std::string* texts[2] = {&output, &errors};
    pollfd ready[2] = {{running.output, POLLIN, 0}, {running.errors, POLLIN, 0}};
    char chunk[4096];
    bool ended = false;
    for (;;) {
        // While the program runs, poll waits up to 50 ms, which also paces the waitpid checks.
        // Once it has ended, a poll with no wait picks up what is still in the pipes.
        if (poll(ready, 2, ended ? 0 : 50) > 0) {
            for (int i = 0; i < 2; ++i) {
                if ((ready[i].revents & (POLLIN | POLLHUP)) == 0) continue;
                ssize_t got = read(ready[i].fd, chunk, sizeof chunk);
                if (got > 0) texts[i]->append(chunk, static_cast<std::size_t>(got));
                else ready[i].fd = -1;  // closed: poll passes it over
            }
            // With a pipe still open, polls again before looking at the child, so the loop leaves
            // after a poll that found nothing left to read. Breaking as soon as the child ended
            // could lose its last output.
            if (ready[0].fd >= 0 || ready[1].fd >= 0) continue;
        }
        if (ended) break;  // ended, and all it wrote is read
        ended = waitpid(running.child, &status, WNOHANG) == running.child;
    }
    if (!ended) waitpid(running.child, &status, 0);
}

// 0 leaves the limit as it is.
bool set_limit(int resource, unsigned long long bytes) {
    if (bytes == 0) return true;
    // Soft and hard limits are both set, so an unprivileged program cannot raise its own limit
    // again.
    struct rlimit limit = {static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    return setrlimit(resource, &limit) == 0;
}

}  // namespace

const char* windows_exe() {
    return std::getenv("VAXLIM_WINDOWS_EXE");
}

// Passes on a short list of the caller's variables, leaving out unset ones, so the caller's own
// LANG or LANGUAGE cannot change the language of a run.
std::vector<std::string> wine_environment(const std::string& locale) {
    std::vector<std::string> environment{"LC_ALL=" + locale, "WINEDEBUG=-all"};
    for (const char* name : {"HOME", "PATH", "WINEPREFIX", "USER"}) {
        if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    }
    return environment;
}

Running start_vaxlim(const std::vector<std::string>& arguments, const RunOptions& options) {
    std::vector<std::string> command{options.binary};
    std::vector<std::string> environment;
    if (!options.locale.empty()) environment.push_back("LC_ALL=" + options.locale);
    if (through_wine(options)) {
        // Replaces the whole command and environment: under Wine, binary and locale in the options
        // have no effect, and wine_locale takes their place.
        command = {wine_program, windows_exe()};
        environment = wine_environment(options.wine_locale);
    }
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    command.insert(command.end(), arguments.begin(), arguments.end());
    int output[2], errors[2];
    if (pipe(output) != 0) return {-1, -1, -1, false};
    if (pipe(errors) != 0) {
        close(output[0]);
        close(output[1]);
        return {-1, -1, -1, false};
    }
    pid_t child = fork();
    if (child == 0) {
        // A new session has no controlling terminal. setsid fails for a process group leader,
        // which a freshly forked child is not.
        setsid();
        // Opened before chdir and before the change of user: a relative path is resolved from the
        // caller's folder, with the caller's rights.
        int input = open(options.standard_input.c_str(), O_RDONLY);
        // _exit skips the exit handlers and stdio buffers copied from the test process, which exit
        // would run and flush a second time.
        if (input < 0) _exit(126);
        dup2(input, STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        close(output[0]);
        close(errors[0]);
        if (chdir(options.folder.c_str()) != 0) _exit(126);
        // The group goes first, since after setuid the process no longer has the right to change
        // it.
        if (options.as_nobody && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
        if (!set_limit(RLIMIT_AS, options.memory_limit) || !set_limit(RLIMIT_FSIZE, options.file_size_limit)) _exit(126);
        exec_in_child(command, environment);
    }
    // The parent must give up its write ends, or the pipes would never report their end to
    // read_console.
    close(output[1]);
    close(errors[1]);
    return {child, output[0], errors[0], through_wine(options)};
}

void exec_in_child(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    std::vector<char*> argv;
    // The pointers lead into the caller's strings, which stay alive because this function does not
    // return: execve replaces the process or _exit ends it.
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    // execve does not search PATH, so the first word of the command must be a path to the program.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
}

InTerminal start_in_terminal(const std::string& command, const std::string& folder,
                             const std::vector<std::string>& environment) {
    int keys[2];
    int shown[2];
    if (pipe(keys) != 0) return {-1, -1, -1};
    if (pipe(shown) != 0) {
        close(keys[0]);
        close(keys[1]);
        return {-1, -1, -1};
    }
    pid_t child = fork();
    if (child == 0) {
        dup2(keys[0], STDIN_FILENO);
        // Both streams share one pipe, so what is shown keeps the order in which it was written.
        dup2(shown[1], STDOUT_FILENO);
        dup2(shown[1], STDERR_FILENO);
        close(keys[1]);
        close(shown[0]);
        if (chdir(folder.c_str()) != 0) _exit(126);
        // -e makes script return the command's own exit status, -q drops its start and done
        // messages, and /dev/null takes the typescript.
        exec_in_child({"/usr/bin/script", "-qec", command, "/dev/null"}, environment);
    }
    close(keys[0]);
    close(shown[1]);
    // The caller now owns both descriptors and has to wait for the child.
    return {child, keys[1], shown[0]};
}

Outcome finish_vaxlim(Running running) {
    if (running.child < 0) return {-1, "", "", "", ""};
    int status = 0;
    std::string output, errors;
    read_console(running, output, errors, status);
    close(running.output);
    close(running.errors);
    // A program ended by signal 9 gives 137, as a shell would report it.
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (running.windows_console) {
        std::string output_text = windows_console_text(output), error_text = windows_console_text(errors);
        // The last field keeps the raw bytes, with CR LF and CP866 as they came, for cases that
        // check the encoding itself.
        return {code, output_text + error_text, output_text, error_text, output};
    }
    return {code, output + errors, output, errors, output};
}

Outcome run_vaxlim(const std::vector<std::string>& arguments, const RunOptions& options) {
    return finish_vaxlim(start_vaxlim(arguments, options));
}

std::string read_file(const std::string& path) {
    // A file that cannot be opened reads as an empty string, the same as an empty file; exists
    // tells the two apart.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a program is started on it.
    std::ofstream(path, std::ios::binary) << bytes;
}

bool exists(const std::string& path) {
    struct stat info;
    // lstat does not follow links, so a dangling symbolic link counts as existing.
    return lstat(path.c_str(), &info) == 0;
}

std::string fixture(const std::string& name) {
    return read_file(fixtures + "/" + name);
}

Folder::Folder() {
    // A writable array, because mkdtemp puts the chosen name over the X characters.
    char pattern[] = "/tmp/vaxlim-test-XXXXXX";
    path_ = mkdtemp(pattern);
}

Folder::~Folder() {
    std::system(("rm -rf '" + path_ + "'").c_str());
}

bool windows_leg() {
    return windows_exe() != nullptr;
}

// Windows reads them with Media Foundation; Wine's has no MPEG-TS source.
bool reads_containers() {
    return VAXLIM_READS_CONTAINERS || windows_leg();
}

std::vector<std::string> corpus_names() {
    std::vector<std::string> names;
    DIR* corpus = opendir(CORPUS_FOLDER);
    if (corpus == nullptr) return names;
    while (dirent* entry = readdir(corpus)) {
        if (entry->d_name[0] != '.' && std::string(entry->d_name) != "SOURCES.md") names.push_back(entry->d_name);
    }
    closedir(corpus);
    return names;
}

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return names;
    while (dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(listing);
    // readdir promises no order; sorting lets cases compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// One byte a UTF-16 unit: enough to compare lines and read ASCII digits.
std::string narrow_utf16le(const std::string& bytes) {
    std::string narrow;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        unsigned unit = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        // Units from 0x80 up keep the high bit, so they cannot pass for a digit or a line end:
        // U+0414 is 1044, 1044 % 127 is 28, and the byte is 0x9C. Different units may share a
        // byte.
        narrow += static_cast<char>(unit < 0x80 ? unit : 0x80 | unit % 127);
    }
    return narrow;
}
