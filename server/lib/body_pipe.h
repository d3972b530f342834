#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "http_message.h"

// Hands a request body from the connection, which receives it without blocking, to the thread
// that handles the request, through a ring of fixed size: the connection stops reading while the
// ring is full, so a slow disk slows the peer instead of filling memory.
class BodyPipe : public RequestBody {
public:
    struct Span {
        char *data = nullptr;
        std::size_t size = 0;
    };

    explicit BodyPipe(std::size_t capacity);

    // Connection side.
    // The free part of the ring, at most `limit` bytes, as up to two spans; both empty when full.
    std::array<Span, 2> space(std::size_t limit);
    // `size` bytes were written into the start of space().
    void commit(std::size_t size);
    // Answers true when there is room now. Otherwise `wake` runs (on the handler's thread) once
    // the handler has made room or stopped reading, and false is answered.
    bool awaitRoom(std::function<void()> wake);
    // The body is complete / broken off.
    void finish();
    void fail();

    // Handler side.
    std::ptrdiff_t read(char *buffer, std::size_t size) override;
    // The handler reads no more.
    void close();

private:
    void wakeProducer(std::unique_lock<std::mutex> &lock);

    std::vector<char> m_ring;
    std::size_t m_head = 0; // first unread byte
    std::size_t m_size = 0; // unread bytes
    bool m_finished = false;
    bool m_failed = false;
    bool m_closed = false;
    std::size_t m_wanted = 0; // the handler waits for this many bytes (or the end)
    std::function<void()> m_wake;
    std::mutex m_mutex;
    std::condition_variable m_readable;
};
