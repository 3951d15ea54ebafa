#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bytes/interruption.h"
#include "bytes/files.h"
#include "bytes/files_platform.h"

namespace {

// How much a new output grows before its write to the device is started.
const long long writeback_step = 2 << 20;

long read_descriptor(void* context, char* buffer, std::size_t capacity) {
    InputFile& file = *static_cast<InputFile*>(context);
    for (;;) {
        ssize_t got = read(file.descriptor, buffer, capacity);
        if (got >= 0) return static_cast<long>(got);
        // A signal that arrives before any byte is read gives EINTR, and the read is simply tried
        // again.
        if (errno != EINTR) break;
    }
    file.problem = file_problem_from_system(errno);
    return -1;
}

// A file that will be flushed before its rename has its device writes started as
// it grows, so that the flush waits only for the last of them rather than for the
// whole file after the pass. Only a hint: where it fails, the flush does it all.
void start_writeback(OutputFile& file) {
    if (file.temporary.empty() || file.written - file.writeback_from < writeback_step) return;
    int ignored = sync_file_range(file.descriptor, file.writeback_from, file.written - file.writeback_from,
                                  SYNC_FILE_RANGE_WRITE);
    (void)ignored;
    file.writeback_from = file.written;
}

bool write_descriptor(void* context, const char* data, std::size_t size) {
    OutputFile& file = *static_cast<OutputFile*>(context);
    while (size > 0) {
        ssize_t done = write(file.descriptor, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            file.problem = file_problem_from_system(done == 0 ? ENOSPC : errno);
            return false;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
        file.written += done;
    }
    start_writeback(file);
    return true;
}

bool failed_with_errno(FileProblem& problem) {
    problem = file_problem_from_system(errno);
    return false;
}

// The file a name stands for, following symbolic links; the name itself when
// nothing is there yet.
std::string resolve_target(const std::string& name) {
    char resolved[PATH_MAX];
    // Without this step the rename at commit would replace a symbolic link itself and not the file
    // it leads to.
    if (realpath(name.c_str(), resolved) != nullptr) return resolved;
    return name;
}

// "out.txt" gives ".", "/out.txt" gives "/" and "a/b.txt" gives "a".
std::string folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_name_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A write past the file size limit (ulimit -f) or to a pipe whose reader is gone fails with
// its reason rather than end the program, which would leave its temporary file behind.
void write_failures_as_errors() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

// The hidden name beside the output, ".name.vaxlim-XXXXXX"; where that would be longer than
// the folder takes a name to be, the output's name is left out of it.
std::string temporary_pattern(const std::string& target) {
    std::string folder = folder_of(target);
    std::string base = base_name_of(target);
    const std::string suffix = ".vaxlim-XXXXXX";
    long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longest <= 0) longest = NAME_MAX;
    std::size_t path_length = folder.size() + 2 + base.size() + suffix.size();
    bool fits = 1 + base.size() + suffix.size() <= static_cast<std::size_t>(longest) && path_length < PATH_MAX;
    return folder + "/" + (fits ? "." + base : std::string()) + suffix;
}

mode_t creation_mode() {
    // The mask can be read only by setting it, so the second call puts it back. A mask of 022
    // gives 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool open_temporary_beside(OutputFile& file, const struct stat* existing) {
    std::string pattern = temporary_pattern(file.target);
    // A stop between making the file and telling the handlers of it would leave it behind.
    sigset_t stops, before;
    sigemptyset(&stops);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, signal_number);
    pthread_sigmask(SIG_BLOCK, &stops, &before);
    bool may_make = begin_watched_creation();
    int descriptor = may_make ? mkstemp(&pattern[0]) : -1;
    int saved = may_make ? errno : EINTR;
    if (descriptor >= 0) delete_on_interruption(pattern);
    if (may_make) end_watched_creation();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = saved;
    if (descriptor < 0) return failed_with_errno(file.problem);
    file.descriptor = descriptor;
    file.temporary = pattern;
    if (existing != nullptr) {
        // Only root may give the file back to another owner; anyone else keeps it.
        int ignored = fchown(descriptor, existing->st_uid, existing->st_gid);
        (void)ignored;
        fchmod(descriptor, existing->st_mode & 07777);
    } else {
        fchmod(descriptor, creation_mode());
    }
    return true;
}

}  // namespace

bool open_input_file(const std::string& name, InputFile& file) {
    int descriptor = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return failed_with_errno(file.problem);
    struct stat info;
    bool looked = fstat(descriptor, &info) == 0;
    // Opening a folder for reading succeeds on POSIX, so it is refused here. The problem is
    // recorded before close can change errno.
    if (!looked || S_ISDIR(info.st_mode)) {
        file.problem = file_problem_from_system(looked ? EISDIR : errno);
        close(descriptor);
        return false;
    }
    file.descriptor = descriptor;
    return true;
}

bool open_standard_input(InputFile& file) {
    // Works on a duplicate, so closing the input leaves descriptor 0 open.
    file.descriptor = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    return file.descriptor >= 0 || failed_with_errno(file.problem);
}

ByteReader input_file_reader(InputFile& file) {
    return ByteReader{read_descriptor, &file};
}

void close_input_file(InputFile& file) {
    if (file.descriptor >= 0) close(file.descriptor);
    file.descriptor = -1;
}

bool create_output_file(const std::string& name, OutputFile& file) {
    file.target = resolve_target(name);
    struct stat info;
    bool exists = stat(file.target.c_str(), &info) == 0;
    // A name the folder does not take is refused now, not at the rename, after the pass.
    if (!exists && errno == ENAMETOOLONG) return failed_with_errno(file.problem);
    if (exists && S_ISDIR(info.st_mode)) {
        file.problem = file_problem_from_system(EISDIR);
        return false;
    }
    // Decided by the mode bits, as the Windows attribute is: root, whom they do not stop, is refused too.
    if (exists && S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        file.problem = FileProblem{FileProblemKind::read_only, std::string()};
        return false;
    }
    write_failures_as_errors();
    if (exists && !S_ISREG(info.st_mode)) {
        file.descriptor = open(file.target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        return file.descriptor >= 0 || failed_with_errno(file.problem);
    }
    return open_temporary_beside(file, exists ? &info : nullptr);
}

bool create_standard_output(OutputFile& file) {
    write_failures_as_errors();
    file.descriptor = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    return file.descriptor >= 0 || failed_with_errno(file.problem);
}

ByteWriter output_file_writer(OutputFile& file) {
    return ByteWriter{write_descriptor, &file};
}

bool flush_to_device(int descriptor, FileProblem& problem) {
    int done;
    do done = fsync(descriptor);
    while (done != 0 && errno == EINTR);
    if (done == 0) return true;
    // A file system that keeps nothing to flush, or cannot, has nothing to lose.
    if (errno == EINVAL || errno == EROFS || errno == ENOTSUP) return true;
    return failed_with_errno(problem);
}

bool close_descriptor(int descriptor, FileProblem& problem) {
    return close(descriptor) == 0 || failed_with_errno(problem);
}

bool move_temporary_onto_target(OutputFile& file) {
    // rename swaps the name in one step: whoever opens the target finds the old file or the
    // complete new one.
    return rename(file.temporary.c_str(), file.target.c_str()) == 0 || failed_with_errno(file.problem);
}

// The rename is done by now: a folder that cannot be flushed leaves the output written.
void flush_folder_of(const std::string& target) {
    int folder = open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    int ignored = fsync(folder);
    (void)ignored;
    close(folder);
}

void delete_temporary(const std::string& temporary) {
    unlink(temporary.c_str());
}
