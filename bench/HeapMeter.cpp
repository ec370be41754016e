/*
 * Replaces the process's malloc family with versions that forward to glibc and keep two shared
 * atomic totals, bytes held and their peak. Allocations add a block's usable size, which can
 * exceed the request, and releases subtract the same measure.
 */
#include "bench/HeapMeter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

// glibc's own entry points, which the replacements below forward to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};

void count(void* block) {
    if (!block)
        return;
    const std::size_t now = heldBytes.fetch_add(malloc_usable_size(block)) + malloc_usable_size(block);
    std::size_t peak = peakBytes.load();
    // A failed exchange reloads peak, so the loop ends once this total or a higher one is stored.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

void uncount(void* block) {
    if (block)
        heldBytes.fetch_sub(malloc_usable_size(block));
}

} // namespace

extern "C" {

void* malloc(std::size_t size) {
    void* block = __libc_malloc(size);
    count(block);
    return block;
}

void* calloc(std::size_t n, std::size_t size) {
    void* block = __libc_calloc(n, size);
    count(block);
    return block;
}

void* realloc(void* block, std::size_t size) {
    // The size must be read while the old block is still live.
    uncount(block);
    void* moved = __libc_realloc(block, size);
    // A failed resize leaves the old block held, so it is counted again; size 0 counts nothing.
    count(moved ? moved : (size == 0 ? nullptr : block));
    return moved;
}

void* memalign(std::size_t alignment, std::size_t size) {
    void* block = __libc_memalign(alignment, size);
    count(block);
    return block;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    // memalign does the counting, so adding here would count twice.
    void* block = memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}

void free(void* block) {
    uncount(block);
    __libc_free(block);
}

} // extern "C"

namespace bench {

void HeapMeter::resetPeak() {
    // From 100 held, taking and freeing 50 leaves peak 150, held 100.
    peakBytes.store(heldBytes.load());
}

std::size_t HeapMeter::held() {
    return heldBytes.load();
}

std::size_t HeapMeter::peak() {
    return peakBytes.load();
}

} // namespace bench
