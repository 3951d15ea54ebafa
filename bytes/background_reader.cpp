/*
 * Fills a caller's room from a byte source on a second thread, while the caller takes the bytes as
 * they arrive. The caller asks for a room, takes from it until told it is over, and may then ask
 * for the next; finishing joins the thread. Both sides share the reader's fields under one lock
 * and one condition, and the reading flag says whose turn it is: while it is set, the thread uses
 * the source and the room.
 */
#include "bytes/background_reader.h"

#include "bytes/processors.h"

namespace {

void* read_rooms(void* context) {
    BackgroundReader& reader = *static_cast<BackgroundReader*>(context);
    pthread_mutex_lock(&reader.lock);
    for (;;) {
        while (!reader.reading && !reader.stopping) pthread_cond_wait(&reader.changed, &reader.lock);
        // A wake with no room to read means stopping. A room under way is ended first, through the
        // branch below.
        if (!reader.reading) break;
        // With a capacity of 1000 and a block of 400 the reads are 400, 400 and 200 bytes; then
        // the size is 0 and the room is over.
        std::size_t at = reader.read, size = reader.capacity - at;
        if (size > reader.block) size = reader.block;
        if (reader.stop || size == 0) {
            reader.reading = false;
            pthread_cond_broadcast(&reader.changed);
            continue;
        }
        // The lock is let go during the read, which may take long, so that the caller can take
        // earlier bytes meanwhile. The new bytes land past the published count.
        pthread_mutex_unlock(&reader.lock);
        long got = reader.source.read(reader.source.context, reader.room + at, size);
        pthread_mutex_lock(&reader.lock);
        if (got > 0) reader.read += static_cast<std::size_t>(got);
        reader.last = got;
        // A short read may be a pipe's: the next could wait for its writer, which nothing here may do.
        if (got <= 0 || static_cast<std::size_t>(got) < size) reader.reading = false;
        pthread_cond_broadcast(&reader.changed);
    }
    pthread_mutex_unlock(&reader.lock);
    return nullptr;
}

// Where every processor is taken, a reader thread would only wait for one: the caller reads.
bool start_thread(BackgroundReader& reader) {
    reader.thread_started = !processors_taken() && pthread_create(&reader.thread, nullptr, read_rooms, &reader) == 0;
    return reader.thread_started;
}

}  // namespace

void start_background_reader(BackgroundReader& reader, ByteReader source) {
    reader.source = source;
}

bool ask_background_reads(BackgroundReader& reader, char* room, std::size_t capacity, std::size_t block) {
    // The thread starts with the first ask. One refusal is remembered, so later asks return false
    // at once.
    if (!reader.thread_started) {
        if (reader.thread_failed) return false;
        if (!start_thread(reader)) {
            reader.thread_failed = true;
            return false;
        }
    }
    pthread_mutex_lock(&reader.lock);
    reader.room = room;
    reader.capacity = capacity;
    reader.block = block;
    reader.read = 0;
    // Positive, so that a room ended before any read is not taken for the input's end or a
    // failure.
    reader.last = 1;
    reader.stop = false;
    reader.reading = true;
    pthread_cond_broadcast(&reader.changed);
    pthread_mutex_unlock(&reader.lock);
    return true;
}

std::size_t take_background_reads(BackgroundReader& reader, std::size_t taken, bool& over, long& last) {
    pthread_mutex_lock(&reader.lock);
    while (reader.read == taken && reader.reading) pthread_cond_wait(&reader.changed, &reader.lock);
    std::size_t read = reader.read;
    // Read under the same lock as the count, so once over is true the count is final. It can be
    // true along with new bytes.
    over = !reader.reading;
    last = reader.last;
    pthread_mutex_unlock(&reader.lock);
    return read;
}

void finish_background_reader(BackgroundReader& reader) {
    if (!reader.thread_started) return;
    pthread_mutex_lock(&reader.lock);
    // Without this the wait below would last until the room is full or the input ends; with it, at
    // most the read under way is waited for.
    reader.stop = true;
    while (reader.reading) pthread_cond_wait(&reader.changed, &reader.lock);
    reader.stopping = true;
    pthread_cond_broadcast(&reader.changed);
    pthread_mutex_unlock(&reader.lock);
    pthread_join(reader.thread, nullptr);
    reader.thread_started = false;
}
