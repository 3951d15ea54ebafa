/* The floor of any tool that looks at every line: read 512 KB blocks, find each line end with
   memchr, write a new file beside the output and rename it onto the output, as Vaxlim does.

   Usage: line_floor [-2] input output
   -2 hands the filled blocks to a writer thread through a ring of three buffers, so that the
   kernel's copy into the page cache runs beside the scan, as in Vaxlim's writer thread.
   It prints the number of line ends, so that the scan cannot be optimised away. */
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define BLOCK (512 * 1024)
#define RING 3

struct ring {
    char *data[RING];
    size_t size[RING];
    int filled;  /* blocks handed on and not yet written */
    int head;    /* next block the writer takes */
    int out;
    int failed;
    pthread_mutex_t lock;
    pthread_cond_t changed;
};

static void die(const char *what)
{
    fprintf(stderr, "line_floor: %s: %s\n", what, strerror(errno));
    exit(1);
}

static size_t count_line_ends(const char *data, size_t size)
{
    size_t count = 0;
    const char *end = data + size;
    const char *p = data;
    while ((p = memchr(p, '\n', (size_t)(end - p))) != NULL) {
        count++;
        p++;
    }
    return count;
}

static size_t read_block(int in, char *data)
{
    size_t got = 0;
    /* A short read is not the end of a file; a block is filled as Vaxlim's reader fills it. */
    while (got < BLOCK) {
        ssize_t n = read(in, data + got, BLOCK - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            die("read");
        if (n == 0)
            break;
        got += (size_t)n;
    }
    return got;
}

static int write_all(int out, const char *data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(out, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        data += n;
        size -= (size_t)n;
    }
    return 0;
}

static char *new_block(void)
{
    char *data = malloc(BLOCK);
    if (data == NULL)
        die("malloc");
    return data;
}

static size_t copy_in_one_thread(int in, int out)
{
    char *data = new_block();
    size_t lines = 0;
    size_t size;
    while ((size = read_block(in, data)) > 0) {
        lines += count_line_ends(data, size);
        if (write_all(out, data, size) != 0)
            die("write");
    }
    free(data);
    return lines;
}

static void *write_blocks(void *argument)
{
    struct ring *ring = argument;
    for (;;) {
        pthread_mutex_lock(&ring->lock);
        while (ring->filled == 0)
            pthread_cond_wait(&ring->changed, &ring->lock);
        int slot = ring->head;
        pthread_mutex_unlock(&ring->lock);
        size_t size = ring->size[slot];
        if (size > 0 && write_all(ring->out, ring->data[slot], size) != 0)
            ring->failed = errno;
        pthread_mutex_lock(&ring->lock);
        ring->head = (slot + 1) % RING;
        ring->filled--;
        pthread_cond_signal(&ring->changed);
        pthread_mutex_unlock(&ring->lock);
        if (size == 0)
            return NULL;
    }
}

static void hand_on(struct ring *ring, int slot, size_t size)
{
    pthread_mutex_lock(&ring->lock);
    ring->size[slot] = size;
    ring->filled++;
    pthread_cond_signal(&ring->changed);
    pthread_mutex_unlock(&ring->lock);
}

static void wait_for_free_slot(struct ring *ring)
{
    pthread_mutex_lock(&ring->lock);
    while (ring->filled == RING)
        pthread_cond_wait(&ring->changed, &ring->lock);
    pthread_mutex_unlock(&ring->lock);
}

static size_t copy_with_writer(int in, int out)
{
    struct ring ring = {.out = out};
    pthread_mutex_init(&ring.lock, NULL);
    pthread_cond_init(&ring.changed, NULL);
    for (int i = 0; i < RING; i++)
        ring.data[i] = new_block();
    pthread_t writer;
    if (pthread_create(&writer, NULL, write_blocks, &ring) != 0)
        die("pthread_create");
    size_t lines = 0;
    size_t size;
    int slot = 0;
    do {
        wait_for_free_slot(&ring);
        size = read_block(in, ring.data[slot]);
        lines += count_line_ends(ring.data[slot], size);
        hand_on(&ring, slot, size);  /* an empty block tells the writer the input has ended */
        slot = (slot + 1) % RING;
    } while (size > 0);
    pthread_join(writer, NULL);
    if (ring.failed != 0) {
        errno = ring.failed;
        die("write");
    }
    for (int i = 0; i < RING; i++)
        free(ring.data[i]);
    return lines;
}

static int open_temporary(const char *target, char *name, size_t room)
{
    snprintf(name, room, "%s.floor-XXXXXX", target);
    int out = mkstemp(name);
    if (out < 0)
        die(name);
    return out;
}

int main(int argc, char **argv)
{
    int threads = argc == 4 && strcmp(argv[1], "-2") == 0 ? 2 : 1;
    if (argc != 3 && threads == 1) {
        fprintf(stderr, "usage: line_floor [-2] input output\n");
        return 2;
    }
    const char *input = argv[argc - 2];
    const char *output = argv[argc - 1];
    int in = open(input, O_RDONLY);
    if (in < 0)
        die(input);
    char temporary[4096];
    int out = open_temporary(output, temporary, sizeof temporary);
    size_t lines = threads == 2 ? copy_with_writer(in, out) : copy_in_one_thread(in, out);
    if (close(out) != 0)
        die("close");
    close(in);
    if (rename(temporary, output) != 0)
        die("rename");
    printf("%zu\n", lines);
    return 0;
}
