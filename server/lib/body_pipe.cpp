/*
 * A byte ring shared by two threads. The connection fills it through space() and commit(), and the
 * handler drains it through read(). m_mutex guards every field. The handler blocks on m_readable.
 * The connection never blocks: instead it leaves a callback with awaitRoom(), which read() or
 * close() runs once.
 */
#include "body_pipe.h"

#include <algorithm>
#include <cstring>

BodyPipe::BodyPipe(std::size_t capacity)
    : m_ring(capacity) {}

std::array<BodyPipe::Span, 2> BodyPipe::space(std::size_t limit) {
    std::lock_guard lock(m_mutex);
    const std::size_t capacity = m_ring.size();
    // Example: capacity 8, head 2, size 3. The tail is 5 and 5 bytes are free. The first span is 3
    // bytes at index 5, and the second is 2 bytes at index 0.
    std::size_t free = std::min(capacity - m_size, limit);
    const std::size_t tail = (m_head + m_size) % capacity;
    const std::size_t first = std::min(free, capacity - tail);
    return {Span{m_ring.data() + tail, first}, Span{m_ring.data(), free - first}};
}

void BodyPipe::commit(std::size_t size) {
    std::lock_guard lock(m_mutex);
    m_size += size;
    // m_wanted is 0 while no read waits, so the notify is then harmless. While a read waits,
    // smaller commits leave it asleep.
    if (m_size >= m_wanted) {
        m_readable.notify_one();
    }
}

bool BodyPipe::awaitRoom(std::function<void()> wake) {
    std::lock_guard lock(m_mutex);
    if (m_size < m_ring.size()) {
        return true;
    }
    // Stored under the lock, so a read() freeing room cannot slip between the check and the store.
    // A later call replaces an earlier callback.
    m_wake = std::move(wake);
    return false;
}

void BodyPipe::finish() {
    std::lock_guard lock(m_mutex);
    m_finished = true;
    m_readable.notify_one();
}

void BodyPipe::fail() {
    std::lock_guard lock(m_mutex);
    m_failed = true;
    m_readable.notify_one();
}

void BodyPipe::wakeProducer(std::unique_lock<std::mutex> &lock) {
    if (!m_wake) {
        return;
    }
    // Moved out so it runs only once. It runs with the lock released so that it can call the
    // pipe's locking methods without deadlocking.
    auto wake = std::move(m_wake);
    m_wake = nullptr;
    lock.unlock();
    wake();
    lock.lock();
}

std::ptrdiff_t BodyPipe::read(char *buffer, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::unique_lock lock(m_mutex);
    // Waking for every small piece would cost more than the copying: wait for a good share of
    // the ring unless the body ends first.
    m_wanted = std::min(size, m_ring.size() / 4);
    // Example: a 64 KiB read on a 1 MiB ring waits for 64 KiB, while a 1 MiB read waits for 256
    // KiB.
    m_readable.wait(lock, [&] { return m_size >= m_wanted || m_finished || m_failed; });
    m_wanted = 0;
    if (m_size == 0) {
        // Empty after the wait: 0 marks the body's clean end and -1 a failure.
        return m_failed || !m_finished ? -1 : 0;
    }
    const std::size_t capacity = m_ring.size();
    const std::size_t count = std::min(size, m_size);
    const std::size_t first = std::min(count, capacity - m_head);
    std::memcpy(buffer, m_ring.data() + m_head, first);
    // The second copy takes the part that wraps to the ring's start; it copies nothing when the
    // bytes do not wrap.
    std::memcpy(buffer + first, m_ring.data(), count - first);
    m_head = (m_head + count) % capacity;
    m_size -= count;
    // The connection resumes once half the ring is free.
    if (m_size <= capacity / 2) {
        wakeProducer(lock);
    }
    return static_cast<std::ptrdiff_t>(count);
}

void BodyPipe::close() {
    std::unique_lock lock(m_mutex);
    m_closed = true;
    wakeProducer(lock);
}
