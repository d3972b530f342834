/*
 * Hands out fixed-size arrays, reusing a kept one once its reference count shows that nobody else
 * holds it.
 */
#include "format/chunk_pool.h"

#include <atomic>

ChunkPool::ChunkPool(qsizetype chunkSize, std::size_t capacity)
    : m_chunkSize(chunkSize)
    , m_capacity(capacity) {}

QByteArray ChunkPool::acquire() {
    std::lock_guard lock(m_mutex);
    for (const QByteArray &chunk : m_chunks) {
        if (chunk.isDetached()) {
            // The last receiver released it; its reads happen before our writes.
            std::atomic_thread_fence(std::memory_order_acquire);
            return chunk;
        }
    }
    // When every kept array is still held, a new one is made, and it is kept only while the pool
    // is below capacity.
    QByteArray chunk(m_chunkSize, Qt::Uninitialized);
    if (m_chunks.size() < m_capacity)
        m_chunks.push_back(chunk);
    return chunk;
}
