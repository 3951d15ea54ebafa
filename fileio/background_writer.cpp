/*
 * Collects small writes into two blocks and lets a second thread pass full ones to the sink. The
 * caller copies into blocks[filling]; hand_over puts that index in handed, and the thread sets it
 * back to -1 once the block is written. A block and its used count belong to one side at a time,
 * so they are touched without the lock. The order of calls is start_background_writer, writes
 * through the ByteWriter it returns, then finish_background_writer.
 */
#include "fileio/background_writer.h"

#include <algorithm>
#include <cstring>

namespace {

void* write_handed_blocks(void* context) {
    BackgroundWriter& writer = *static_cast<BackgroundWriter*>(context);
    pthread_mutex_lock(&writer.lock);
    for (;;) {
        while (writer.handed < 0 && !writer.stopping) pthread_cond_wait(&writer.changed, &writer.lock);
        // Stopping counts only when no block is handed, so a block given before the stop is still
        // written.
        if (writer.handed < 0) break;
        int block = writer.handed;
        bool failed = writer.failed;
        // The lock is released during the slow write, so the caller can go on filling the other
        // block.
        pthread_mutex_unlock(&writer.lock);
        // After a failure the rest is dropped: the output is abandoned anyway.
        bool written = failed || writer.sink.write(writer.sink.context, writer.blocks[block].bytes.get(),
                                                   writer.used[block]);
        pthread_mutex_lock(&writer.lock);
        writer.failed = writer.failed || !written;
        writer.used[block] = 0;
        writer.handed = -1;
        // One condition serves both directions: it wakes a caller waiting for handed to clear, as
        // it wakes the thread for a new block.
        pthread_cond_broadcast(&writer.changed);
    }
    pthread_mutex_unlock(&writer.lock);
    return nullptr;
}

// On failure, what was set up is undone in reverse order and thread_started stays false, so the
// next full block tries again.
bool start_thread(BackgroundWriter& writer) {
    if (pthread_mutex_init(&writer.lock, nullptr) != 0) return false;
    if (pthread_cond_init(&writer.changed, nullptr) != 0) {
        pthread_mutex_destroy(&writer.lock);
        return false;
    }
    if (pthread_create(&writer.thread, nullptr, write_handed_blocks, &writer) != 0) {
        pthread_cond_destroy(&writer.changed);
        pthread_mutex_destroy(&writer.lock);
        return false;
    }
    writer.thread_started = true;
    return true;
}

// Waits until the thread has no block; then true unless a write has failed.
bool wait_for_thread(BackgroundWriter& writer) {
    pthread_mutex_lock(&writer.lock);
    while (writer.handed >= 0) pthread_cond_wait(&writer.changed, &writer.lock);
    bool failed = writer.failed;
    pthread_mutex_unlock(&writer.lock);
    return !failed;
}

// Takes no lock, so it may run only without a thread or after wait_for_thread has found it idle.
bool write_here(BackgroundWriter& writer) {
    int block = writer.filling;
    bool written = writer.sink.write(writer.sink.context, writer.blocks[block].bytes.get(), writer.used[block]);
    writer.used[block] = 0;
    writer.failed = writer.failed || !written;
    return written;
}

// Gives the full block to the thread and goes on with the other one. A small
// script never fills a block, and so never starts a thread.
bool hand_over(BackgroundWriter& writer) {
    if (!writer.thread_started && !start_thread(writer)) return write_here(writer);
    // Handing over sooner would overwrite handed and lose a block. After the wait the other block
    // is also empty, ready to be filled.
    if (!wait_for_thread(writer)) return false;
    pthread_mutex_lock(&writer.lock);
    writer.handed = writer.filling;
    pthread_cond_broadcast(&writer.changed);
    pthread_mutex_unlock(&writer.lock);
    writer.filling = 1 - writer.filling;
    return true;
}

// With 100-byte blocks and 90 bytes used, a write of 25 copies 10, hands the block over and puts
// 15 in the other. A failed write on the thread shows up only at a later handover or at the
// finish.
bool write_in_background(void* context, const char* data, std::size_t size) {
    BackgroundWriter& writer = *static_cast<BackgroundWriter*>(context);
    while (size > 0) {
        int block = writer.filling;
        std::size_t room = writer.blocks[block].size - writer.used[block];
        std::size_t part = std::min(room, size);
        std::memcpy(writer.blocks[block].bytes.get() + writer.used[block], data, part);
        writer.used[block] += part;
        data += part;
        size -= part;
        if (writer.used[block] == writer.blocks[block].size && !hand_over(writer)) return false;
    }
    return true;
}

}  // namespace

// block_size must be above zero, or the copy loop would never advance. used, filling and failed
// are not reset here, so the writer should be a fresh one.
ByteWriter start_background_writer(BackgroundWriter& writer, ByteWriter sink, std::size_t block_size) {
    writer.sink = sink;
    resize_buffer(writer.blocks[0], block_size, 0);
    resize_buffer(writer.blocks[1], block_size, 0);
    return ByteWriter{write_in_background, &writer};
}

bool finish_background_writer(BackgroundWriter& writer) {
    if (!writer.thread_started) return !writer.failed && (writer.used[writer.filling] == 0 || write_here(writer));
    bool written = wait_for_thread(writer) && (writer.used[writer.filling] == 0 || write_here(writer));
    pthread_mutex_lock(&writer.lock);
    writer.stopping = true;
    pthread_cond_broadcast(&writer.changed);
    pthread_mutex_unlock(&writer.lock);
    // The join comes before the destroy calls because the thread uses the lock and condition until
    // it returns.
    pthread_join(writer.thread, nullptr);
    pthread_cond_destroy(&writer.changed);
    pthread_mutex_destroy(&writer.lock);
    writer.thread_started = false;
    return written && !writer.failed;
}
