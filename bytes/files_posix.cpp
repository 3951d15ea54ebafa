/*
 * Opens, reads, writes and replaces files through POSIX descriptors, turning errno into the
 * problem kept in the file record. Creating an output first settles the real target, then opens a
 * device or pipe directly or makes a temporary file in the target's folder. The reader and writer
 * are callbacks holding a pointer to the record, so it must stay in place while they are used. At
 * commit the descriptor is closed before the rename, and because both names share a folder the
 * rename needs no copy.
 */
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

bool write_descriptor(void* context, const char* data, std::size_t size) {
    OutputFile& file = *static_cast<OutputFile*>(context);
    while (size > 0) {
        // A write may take fewer bytes than asked. Of 10 bytes with 4 taken, the next turn starts
        // at data + 4 with size 6.
        ssize_t done = write(file.descriptor, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            // A write that returns 0 sets no errno, so a full disk is reported instead of a stale
            // error.
            file.problem = file_problem_from_system(done == 0 ? ENOSPC : errno);
            return false;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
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

mode_t creation_mode() {
    // The mask can be read only by setting it, so the second call puts it back. A mask of 022
    // gives 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool open_temporary_beside(OutputFile& file, const struct stat* existing) {
    std::string pattern = folder_of(file.target) + "/." + base_name_of(file.target) + ".vaxlim-XXXXXX";
    // A stop between making the file and telling the handlers of it would leave it behind.
    sigset_t stops, before;
    sigemptyset(&stops);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, signal_number);
    pthread_sigmask(SIG_BLOCK, &stops, &before);
    int descriptor = mkstemp(&pattern[0]);
    int saved = errno;
    // mkstemp has by now put the real name into pattern. The signals stay blocked until that name
    // is registered.
    if (descriptor >= 0) delete_on_interruption(pattern);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    // The calls since mkstemp may have changed errno, and the failure below must report the one
    // mkstemp set.
    errno = saved;
    if (descriptor < 0) return failed_with_errno(file.problem);
    file.descriptor = descriptor;
    file.temporary = pattern;
    if (existing != nullptr) {
        // Only root may give the file back to another owner; anyone else keeps it.
        int ignored = fchown(descriptor, existing->st_uid, existing->st_gid);
        (void)ignored;
        // Comes after fchown, which can clear the set-user-ID and set-group-ID bits. mkstemp gives
        // the file 0600, so the old mode has to be put back.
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
    if (exists && S_ISDIR(info.st_mode)) {
        file.problem = file_problem_from_system(EISDIR);
        return false;
    }
    if (exists && !S_ISREG(info.st_mode)) {
        std::signal(SIGPIPE, SIG_IGN);
        file.descriptor = open(file.target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        return file.descriptor >= 0 || failed_with_errno(file.problem);
    }
    return open_temporary_beside(file, exists ? &info : nullptr);
}

bool create_standard_output(OutputFile& file) {
    std::signal(SIGPIPE, SIG_IGN);
    file.descriptor = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    return file.descriptor >= 0 || failed_with_errno(file.problem);
}

ByteWriter output_file_writer(OutputFile& file) {
    return ByteWriter{write_descriptor, &file};
}

bool close_descriptor(int descriptor, FileProblem& problem) {
    return close(descriptor) == 0 || failed_with_errno(problem);
}

bool move_temporary_onto_target(OutputFile& file) {
    // rename swaps the name in one step: whoever opens the target finds the old file or the
    // complete new one.
    return rename(file.temporary.c_str(), file.target.c_str()) == 0 || failed_with_errno(file.problem);
}

void delete_temporary(const std::string& temporary) {
    unlink(temporary.c_str());
}
