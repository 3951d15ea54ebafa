#include "bytes/background_writer.h"

#include <algorithm>
#include <cstring>

#include "bytes/processors.h"

namespace {

void* write_jobs(void* context) {
    BackgroundWriter& writer = *static_cast<BackgroundWriter*>(context);
    pthread_mutex_lock(&writer.lock);
    for (;;) {
        while (writer.completed == writer.submitted && !writer.stopping) {
            pthread_cond_wait(&writer.changed, &writer.lock);
        }
        // Stopping counts only once the queue is empty, so jobs already submitted are still done.
        if (writer.completed == writer.submitted) break;
        // With 5 completed, the next is job 6, in slot 5 % 4 = 1.
        WriteJob job = writer.jobs[writer.completed % BackgroundWriter::most_jobs];
        bool failed = writer.failed;
        pthread_mutex_unlock(&writer.lock);
        // After a failure the rest is dropped: the output is abandoned anyway.
        bool written = failed || writer.sink.write(writer.sink.context, job.data, job.size);
        pthread_mutex_lock(&writer.lock);
        writer.failed = writer.failed || !written;
        // Failed and dropped jobs count too; otherwise whoever waits for their tickets would sleep
        // forever.
        ++writer.completed;
        pthread_cond_broadcast(&writer.changed);
    }
    pthread_mutex_unlock(&writer.lock);
    return nullptr;
}

// Once refused, the writes stay on the caller's thread: where every processor is
// taken, a writer thread would only wait for one.
bool start_thread(BackgroundWriter& writer) {
    if (writer.thread_refused) return false;
    writer.thread_started = !processors_taken() && pthread_create(&writer.thread, nullptr, write_jobs, &writer) == 0;
    writer.thread_refused = !writer.thread_started;
    return writer.thread_started;
}

// Waits until the job with the ticket is done; then true unless a write has failed.
bool wait_for_ticket(BackgroundWriter& writer, std::uint64_t ticket) {
    // Without a thread each job was finished inside write_here, so there is nothing to wait for
    // and no lock to take.
    if (!writer.thread_started) return !writer.failed;
    pthread_mutex_lock(&writer.lock);
    while (writer.completed < ticket) pthread_cond_wait(&writer.changed, &writer.lock);
    bool failed = writer.failed;
    pthread_mutex_unlock(&writer.lock);
    return !failed;
}

// A job done at once on the caller's thread, while no thread runs.
bool write_here(BackgroundWriter& writer, const char* data, std::size_t size, std::uint64_t& ticket) {
    // Both counters move together, so a thread started later finds no old work: after two direct
    // writes its first job has ticket 3.
    ticket = ++writer.submitted;
    writer.failed = writer.failed || !writer.sink.write(writer.sink.context, data, size);
    writer.completed = writer.submitted;
    return !writer.failed;
}

// Queues a job and gives its ticket. The thread starts with the first job.
bool submit(BackgroundWriter& writer, const char* data, std::size_t size, std::uint64_t& ticket) {
    // A failed start is tried again with the next job; until one succeeds, jobs are written here
    // in the same order.
    if (!writer.thread_started && !start_thread(writer)) return write_here(writer, data, size, ticket);
    pthread_mutex_lock(&writer.lock);
    // The job being written still counts, so with 6 submitted and 2 completed the caller waits for
    // job 3 to end before reusing its slot.
    while (writer.submitted - writer.completed == BackgroundWriter::most_jobs) {
        pthread_cond_wait(&writer.changed, &writer.lock);
    }
    writer.jobs[writer.submitted % BackgroundWriter::most_jobs] = WriteJob{data, size};
    ticket = ++writer.submitted;
    // This tells of earlier jobs only; a failure of the job just queued shows in a later call or a
    // wait for its ticket.
    bool failed = writer.failed;
    pthread_cond_broadcast(&writer.changed);
    pthread_mutex_unlock(&writer.lock);
    return !failed;
}

// Sends what the block being filled holds and goes on with the other one,
// once the thread is done with it.
bool hand_over_block(BackgroundWriter& writer) {
    int block = writer.filling;
    if (!submit(writer, writer.blocks[block].bytes.get(), writer.used[block], writer.block_ticket[block])) {
        return false;
    }
    writer.filling = 1 - block;
    writer.used[writer.filling] = 0;
    // The other block may still be in the queue, and copying into it now would change bytes not
    // yet written. A block never sent has ticket 0, which is met at once.
    return wait_for_ticket(writer, writer.block_ticket[writer.filling]);
}

// The first block's worth of bytes is written at once: a small script needs
// neither the blocks nor the thread.
bool writes_directly(BackgroundWriter& writer, std::size_t size) {
    // Once the blocks exist, direct writing is over for good; going back to it could overtake
    // queued jobs.
    if (writer.blocks[0].size > 0) return false;
    // The sum counts, not the single write: with blocks of 16, a write of 16 goes direct and the
    // next byte makes the blocks.
    if (writer.written_directly + size <= writer.block_size) return true;
    resize_buffer(writer.blocks[0], writer.block_size, 0);
    resize_buffer(writer.blocks[1], writer.block_size, 0);
    return false;
}

bool write_directly(BackgroundWriter& writer, const char* data, std::size_t size, std::uint64_t& ticket) {
    writer.written_directly += size;
    return write_here(writer, data, size, ticket);
}

bool write_in_background(void* context, const char* data, std::size_t size) {
    BackgroundWriter& writer = *static_cast<BackgroundWriter*>(context);
    std::uint64_t ignored = 0;
    if (writes_directly(writer, size)) return write_directly(writer, data, size, ignored);
    while (size > 0) {
        int block = writer.filling;
        std::size_t part = std::min(writer.blocks[block].size - writer.used[block], size);
        std::memcpy(writer.blocks[block].bytes.get() + writer.used[block], data, part);
        writer.used[block] += part;
        data += part;
        size -= part;
        // A block is handed over as soon as it is full, so the next round finds room. 100 bytes
        // into empty blocks of 16 fill six and leave 4 in the next.
        if (writer.used[block] == writer.blocks[block].size && !hand_over_block(writer)) return false;
    }
    return true;
}

bool lend_to_background(void* context, const char* data, std::size_t size, std::uint64_t& ticket) {
    BackgroundWriter& writer = *static_cast<BackgroundWriter*>(context);
    if (writes_directly(writer, size)) return write_directly(writer, data, size, ticket);
    if (writer.used[writer.filling] > 0 && !hand_over_block(writer)) return false;  // bytes before keep their place
    return submit(writer, data, size, ticket);
}

bool wait_returned(void* context, std::uint64_t ticket) {
    return wait_for_ticket(*static_cast<BackgroundWriter*>(context), ticket);
}

}  // namespace

ByteWriter start_background_writer(BackgroundWriter& writer, ByteWriter sink, std::size_t block_size) {
    writer.sink = sink;
    writer.block_size = block_size;
    ByteWriter background{write_in_background, &writer};
    background.lend = lend_to_background;
    background.wait_returned = wait_returned;
    return background;
}

bool finish_background_writer(BackgroundWriter& writer) {
    std::uint64_t last = 0;
    std::size_t size = writer.used[writer.filling];
    bool written = size == 0 || submit(writer, writer.blocks[writer.filling].bytes.get(), size, last);
    // The wait comes first in the expression, so it happens even when the submit has failed; only
    // then are all borrowed bytes out of use.
    written = wait_for_ticket(writer, writer.submitted) && written;
    if (writer.thread_started) {
        pthread_mutex_lock(&writer.lock);
        // Set under the lock, so the thread cannot miss the wake-up between testing its condition
        // and going to sleep.
        writer.stopping = true;
        pthread_cond_broadcast(&writer.changed);
        pthread_mutex_unlock(&writer.lock);
        pthread_join(writer.thread, nullptr);
        writer.thread_started = false;
    }
    return written && !writer.failed;
}
