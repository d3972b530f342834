#pragma once

#include <QByteArray>

#include <mutex>
#include <vector>

// Recycles the 1 MiB arrays that stream through reading, encryption and hashing, so that a
// gigabyte does not cost a thousand fresh allocations and a quarter of a million page faults.
// An array is reused once every receiver has dropped its shared copy. At most `capacity`
// arrays are kept; beyond that plain arrays are handed out.
class ChunkPool {
public:
    ChunkPool(qsizetype chunkSize, std::size_t capacity = 24);

    qsizetype chunkSize() const { return m_chunkSize; }
    // An array of chunkSize() bytes that nobody else holds. Write into it with writable()
    // before handing it on; never resize it.
    QByteArray acquire();
    static char *writable(QByteArray &chunk) { return const_cast<char *>(chunk.constData()); }

private:
    qsizetype m_chunkSize;
    std::size_t m_capacity;
    std::mutex m_mutex;
    std::vector<QByteArray> m_chunks;
};
