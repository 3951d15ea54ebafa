#include "bytes/background_reader.h"

namespace {

void* read_asked(void* context) {
    BackgroundReader& reader = *static_cast<BackgroundReader*>(context);
    pthread_mutex_lock(&reader.lock);
    for (;;) {
        while ((!reader.asked || reader.done) && !reader.stopping) pthread_cond_wait(&reader.changed, &reader.lock);
        if (reader.stopping) break;
        char* buffer = reader.buffer;
        std::size_t capacity = reader.capacity;
        pthread_mutex_unlock(&reader.lock);
        long got = reader.source.read(reader.source.context, buffer, capacity);
        pthread_mutex_lock(&reader.lock);
        reader.got = got;
        reader.done = true;
        pthread_cond_broadcast(&reader.changed);
    }
    pthread_mutex_unlock(&reader.lock);
    return nullptr;
}

bool start_thread(BackgroundReader& reader) {
    if (pthread_mutex_init(&reader.lock, nullptr) != 0) return false;
    if (pthread_cond_init(&reader.changed, nullptr) != 0) {
        pthread_mutex_destroy(&reader.lock);
        return false;
    }
    if (pthread_create(&reader.thread, nullptr, read_asked, &reader) != 0) {
        pthread_cond_destroy(&reader.changed);
        pthread_mutex_destroy(&reader.lock);
        return false;
    }
    reader.thread_started = true;
    return true;
}

}  // namespace

void start_background_reader(BackgroundReader& reader, ByteReader source) {
    reader.source = source;
}

bool ask_background_read(BackgroundReader& reader, char* buffer, std::size_t capacity) {
    if (!reader.thread_started) {
        if (reader.thread_failed) return false;
        if (!start_thread(reader)) {
            reader.thread_failed = true;
            return false;
        }
    }
    pthread_mutex_lock(&reader.lock);
    reader.buffer = buffer;
    reader.capacity = capacity;
    reader.asked = true;
    reader.done = false;
    pthread_cond_broadcast(&reader.changed);
    pthread_mutex_unlock(&reader.lock);
    return true;
}

long take_background_read(BackgroundReader& reader) {
    pthread_mutex_lock(&reader.lock);
    while (!reader.done) pthread_cond_wait(&reader.changed, &reader.lock);
    reader.asked = false;
    long got = reader.got;
    pthread_mutex_unlock(&reader.lock);
    return got;
}

void finish_background_reader(BackgroundReader& reader) {
    if (!reader.thread_started) return;
    if (reader.asked) take_background_read(reader);
    pthread_mutex_lock(&reader.lock);
    reader.stopping = true;
    pthread_cond_broadcast(&reader.changed);
    pthread_mutex_unlock(&reader.lock);
    pthread_join(reader.thread, nullptr);
    pthread_cond_destroy(&reader.changed);
    pthread_mutex_destroy(&reader.lock);
    reader.thread_started = false;
}
