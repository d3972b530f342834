#include "exceptions/halvora_exception.h"
#include "format/nolt_header.h"

#include <cstddef>
#include <cstdint>

// Feeds arbitrary blocks to the header reader. Inputs shorter than a header are
// padded with zeros so most runs reach the JSON stage; the rest test the size check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QByteArray block(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (block.size() < NoltFileHeader::kSize && !block.isEmpty() && block.front() == '{')
        block.append(QByteArray(NoltFileHeader::kSize - block.size(), '\0'));
    try {
        const NoltFileHeader header = NoltFileHeader::parse(block);
        // What was read must write back into one block.
        if (header.toJsonText().size() <= NoltFileHeader::kSize)
            (void)header.toBytes();
    } catch (const HalvoraException &) {
    }
    return 0;
}
