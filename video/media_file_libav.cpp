/*
 * Opens a named file for libavformat, with reads and seeks going through callbacks on the
 * program's own descriptor. The MediaFile is the state they share: open_media_file sets the limits
 * in it, the callbacks check them and record read errors and lateness there, and the final status
 * is worked out from those. The library keeps the MediaFile's address, so it must not move until
 * close_media_file.
 */
#include "video/media_file_libav.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

const int io_buffer_size = 64 * 1024;
const std::int64_t most_probed_bytes = 2 * 1024 * 1024;

// Once late, the file stays late, even after timing is switched off.
bool past_deadline(MediaFile& file) {
    if (file.timing && std::chrono::steady_clock::now() >= file.deadline) file.timed_out = true;
    return file.timed_out;
}

// The library polls this during work that may block; a nonzero answer makes it give up.
int interrupt_when_late(void* opaque) {
    return past_deadline(*static_cast<MediaFile*>(opaque)) ? 1 : 0;
}

int read_file(void* opaque, std::uint8_t* buffer, int size) {
    MediaFile& file = *static_cast<MediaFile*>(opaque);
    if (past_deadline(file)) return AVERROR_EXIT;
    // Tested before the read, so the total may pass the limit by part of one request. Bytes read
    // again after a seek count again.
    if (file.read_limit != 0 && file.bytes_read >= file.read_limit) return AVERROR_EOF;
    ssize_t got;
    do {
        got = read(file.input.descriptor, buffer, static_cast<std::size_t>(size));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        // Kept here because open_media_file later needs the reason to tell a read error from a
        // file of the wrong kind.
        file.input.problem = file_problem_from_system(errno);
        return AVERROR(errno);
    }
    if (got == 0) return AVERROR_EOF;
    file.bytes_read += static_cast<std::uint64_t>(got);
    return static_cast<int>(got);
}

std::int64_t seek_file(void* opaque, std::int64_t offset, int whence) {
    MediaFile& file = *static_cast<MediaFile*>(opaque);
    // A question about the size, which must not move the position. AVSEEK_FORCE is masked off
    // below because lseek does not know it.
    if (whence & AVSEEK_SIZE) return file.size;
    off_t at = lseek(file.input.descriptor, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
}

// Only a plain file: a device or a pipe could feed the library forever.
MediaStatus check_plain_file(MediaFile& file) {
    struct stat info;
    if (fstat(file.input.descriptor, &info) != 0) {
        file.input.problem = file_problem_from_system(errno);
        return MediaStatus::file_problem;
    }
    file.size = static_cast<std::int64_t>(info.st_size);
    return S_ISREG(info.st_mode) ? MediaStatus::found : MediaStatus::not_video;
}

// On false, whatever was already made stays in the file for close_media_file to free.
bool make_format_context(const Libav& av, MediaFile& file) {
    unsigned char* buffer = static_cast<unsigned char*>(av.malloc(io_buffer_size));
    if (buffer == nullptr) return false;
    file.io = av.io_alloc_context(buffer, io_buffer_size, 0, &file, read_file, nullptr, seek_file);
    if (file.io == nullptr) {
        // No context has taken the buffer over yet, so it is freed here.
        av.free(buffer);
        return false;
    }
    file.format = av.alloc_context();
    if (file.format == nullptr) return false;
    file.format->pb = file.io;
    // Makes av.close_input leave the I/O context alone; close_media_file frees that itself.
    file.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    file.format->probesize = most_probed_bytes;
    file.format->max_analyze_duration = 2 * AV_TIME_BASE;
    file.format->interrupt_callback = AVIOInterruptCB{interrupt_when_late, &file};
    return true;
}

}  // namespace

MediaStatus open_media_file(const Libav& av, const char* name, const MediaOpening& opening, MediaFile& file) {
    av.log_set_level(AV_LOG_QUIET);
    if (!open_input_file(name, file.input)) return MediaStatus::file_problem;
    MediaStatus status = check_plain_file(file);
    if (status != MediaStatus::found) return status;
    file.read_limit = opening.read_limit;
    file.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(opening.time_limit_ms);
    file.timing = true;
    if (!make_format_context(av, file)) return MediaStatus::not_video;
    // The name too, though the reads are the program's: a VobSub index finds its .sub beside it by the name.
    bool opened = av.open_input(&file.format, name, nullptr, nullptr) == 0;
    // Fills in what the headers leave open; bounded by probesize. What it cannot fill stays unknown.
    if (opened) av.find_stream_info(file.format, nullptr);
    // A result that came after the limit counts as none, so a limit of 0 always refuses.
    bool late = past_deadline(file);
    // The limit covers the opening alone; reads made later by the caller are not cut off by it.
    file.timing = false;
    if (late) return MediaStatus::timed_out;
    if (!opened && file.input.problem.kind != FileProblemKind::none) return MediaStatus::file_problem;
    return opened ? MediaStatus::found : MediaStatus::not_video;
}

void close_media_file(const Libav& av, MediaFile& file) {
    // A failed open has freed the context already and nulled it.
    if (file.format != nullptr) av.close_input(&file.format);
    // The format context goes first, as it still refers to the I/O context. The buffer is taken
    // from the context because the library may have replaced the one it was given.
    if (file.io != nullptr) av.freep(&file.io->buffer);
    av.io_context_free(&file.io);
    close_input_file(file.input);
}

// Halves go away from zero: 135 at 1/90000 is 1.5 ms and gives 2. The PASS_MINMAX flag lets
// AV_NOPTS_VALUE through unchanged, so a missing time can still be recognised.
std::int64_t stream_milliseconds(const Libav& av, std::int64_t value, AVRational time_base) {
    return av.rescale_q_rnd(value, time_base, AVRational{1, 1000},
                            static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
}
