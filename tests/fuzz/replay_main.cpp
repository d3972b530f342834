// Replays kept inputs through a fuzz target's entry point in an ordinary build, so that every
// test run checks the corpus and the crashes found before, without libFuzzer.
//
//   replay CORPUS_DIR [--optional DIR]...
//
// Each file of the folders (and of their subfolders) goes to LLVMFuzzerTestOneInput in a buffer
// of exactly its size. A finding ends the process as it does under the fuzzer (abort, or an
// exception that escapes). The corpus folder must exist and hold at least one input; a folder
// after --optional may be absent (no crash kept yet).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

namespace fs = std::filesystem;

bool collect(const fs::path &folder, bool optional, std::vector<fs::path> &files) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        if (optional)
            return true;
        std::fprintf(stderr, "replay: %s is not a folder\n", folder.c_str());
        return false;
    }
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    return true;
}

bool readFile(const fs::path &path, std::vector<char> &content) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [--optional DIR]...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> corpus;
    if (!collect(argv[1], false, corpus))
        return 2;
    if (corpus.empty()) {
        std::fprintf(stderr, "replay: %s holds no input\n", argv[1]);
        return 2;
    }
    std::vector<fs::path> files = corpus;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--optional") != 0 || i + 1 == argc) {
            std::fprintf(stderr, "replay: unexpected argument %s\n", argv[i]);
            return 2;
        }
        if (!collect(argv[++i], true, files))
            return 2;
    }
    std::sort(files.begin(), files.end());

    std::vector<char> content;
    for (const fs::path &file : files) {
        if (!readFile(file, content)) {
            std::fprintf(stderr, "replay: cannot read %s\n", file.c_str());
            return 2;
        }
        // Said before the run, so that a crash is seen with the input that caused it.
        std::fprintf(stderr, "replaying %s (%zu bytes)\n", file.c_str(), content.size());
        std::fflush(stderr);
        // A buffer of the input's own size: a read past its end is a read past the allocation.
        const auto buffer = std::make_unique<uint8_t[]>(std::max<size_t>(content.size(), 1));
        std::copy(content.begin(), content.end(), buffer.get());
        LLVMFuzzerTestOneInput(buffer.get(), content.size());
    }
    std::printf("replayed %zu inputs\n", files.size());
    return 0;
}
