#include "exceptions/halvora_exception.h"
#include "format/nolt_header.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void finding(const char *what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

// Feeds arbitrary blocks to the header reader. Inputs shorter than a header are
// padded with zeros so most runs reach the JSON stage; the rest test the size check.
// A header that was read must write back into a block that reads as the same header;
// when its JSON is too long for one block, only the metadata may come back shorter.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QByteArray block(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (block.size() < NoltFileHeader::kSize && !block.isEmpty() && block.front() == '{')
        block.append(QByteArray(NoltFileHeader::kSize - block.size(), '\0'));
    NoltFileHeader header;
    try {
        header = NoltFileHeader::parse(block);
    } catch (const HalvoraException &) {
        return 0;
    }
    QByteArray written;
    try {
        written = header.toBytes();
    } catch (const HalvoraException &) {
        // Only a header whose other fields alone overflow the block may be refused.
        NoltFileHeader bare = header;
        bare.metadata.clear();
        if (bare.toJsonText().size() <= NoltFileHeader::kSize)
            finding("a header that fits was refused when written");
        return 0;
    }
    if (written.size() != NoltFileHeader::kSize)
        finding("a header was written into a block of another size");
    NoltFileHeader again;
    try {
        again = NoltFileHeader::parse(written);
    } catch (const HalvoraException &) {
        finding("a written header cannot be read back");
    }
    if (header.toJsonText().size() <= NoltFileHeader::kSize) {
        if (!(again == header))
            finding("a header read back differently after writing");
    } else {
        NoltFileHeader shortened = header;
        shortened.metadata = again.metadata;
        if (!(again == shortened) || !header.metadata.startsWith(again.metadata))
            finding("a long header lost more than the end of its metadata");
    }
    return 0;
}
