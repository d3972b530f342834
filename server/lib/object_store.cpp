/*
 * Keeps uploaded file bytes as plain files in one folder, with uploads under way in its incoming
 * subfolder. An upload creates its partial file exclusively and writes it through a
 * BackgroundFileWriter; only commit() renames it to its file id in the main folder, and dropping
 * an upload without commit deletes the partial file. A reader holds its own descriptor and reads
 * with pread at explicit offsets, so reads never depend on a shared file position. The listing and
 * removal methods serve the start-up clean-up.
 */
#include "object_store.h"

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include "background_file_writer.h"

namespace fs = std::filesystem;

namespace {

// Owns a file descriptor.
struct FileHandle {
    // -1 means no descriptor; the destructor closes only non-negative ones.
    int fd = -1;
    explicit FileHandle(int f)
        : fd(f) {}
    ~FileHandle() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // Copying is deleted so exactly one object closes the descriptor; a copy would close it twice.
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
};

class FolderUpload : public ObjectStore::Upload {
public:
    // m_file is declared after m_partial, so the path is ready when open() runs. O_EXCL makes
    // creation fail if that part file already exists, so two uploads never write one file.
    FolderUpload(fs::path partial, fs::path final)
        : m_partial(std::move(partial))
        , m_final(std::move(final))
        , m_file(::open(m_partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)) {
        if (m_file.fd < 0) {
            throw std::runtime_error("cannot create " + m_partial.string());
        }
        m_writer = std::make_unique<BackgroundFileWriter>(m_file.fd, nullptr);
    }

    ~FolderUpload() override {
        // The writer goes first so no write is still pending when the partial file is deleted or
        // m_file closes the descriptor.
        m_writer.reset();
        if (!m_committed) {
            std::error_code ignored;
            fs::remove(m_partial, ignored);
        }
    }

    bool append(const char *data, std::size_t length) override {
        return m_writer->append(data, length);
    }
    bool finish() override { return m_writer->finish(); }
    int error() const override { return m_writer->error(); }
    void commit() override {
        // fs::rename throws on failure, leaving m_committed false, so the destructor still deletes
        // the partial file.
        m_writer.reset();
        fs::rename(m_partial, m_final);
        m_committed = true;
    }

private:
    fs::path m_partial;
    fs::path m_final;
    FileHandle m_file;
    std::unique_ptr<BackgroundFileWriter> m_writer;
    bool m_committed = false;
};

class FolderReader : public ObjectStore::Reader {
public:
    FolderReader(int fd, uint64_t size)
        : m_file(fd)
        , m_size(size) {}

    uint64_t size() const override { return m_size; }
    std::ptrdiff_t read(uint64_t offset, char *buffer, std::size_t length) override {
        // A read interrupted by a signal is retried; any other result, including 0 at the end and
        // -1 with errno, is returned as is.
        for (;;) {
            const ssize_t got = ::pread(m_file.fd, buffer, length, static_cast<off_t>(offset));
            if (got >= 0 || errno != EINTR) {
                return got;
            }
        }
    }

private:
    FileHandle m_file;
    uint64_t m_size;
};

constexpr const char *kPartSuffix = ".part";

} // namespace

FolderObjectStore::FolderObjectStore(std::string folder)
    : m_folder(std::move(folder)) {
    // Creates the folder and its incoming subfolder together; existing folders are not an error.
    fs::create_directories(fs::path(m_folder) / "incoming");
}

std::unique_ptr<ObjectStore::Upload> FolderObjectStore::create(const std::string &fileId) {
    // For file id "abc" the upload writes FOLDER/incoming/abc.part and commit() moves it to
    // FOLDER/abc.
    return std::make_unique<FolderUpload>(fs::path(m_folder) / "incoming" / (fileId + kPartSuffix),
                                          fs::path(m_folder) / fileId);
}

std::shared_ptr<ObjectStore::Reader> FolderObjectStore::open(const std::string &fileId) {
    // Opened now: a file removed later keeps streaming from its open handle.
    const int fd = ::open((fs::path(m_folder) / fileId).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    // The end offset gives the size; the position lseek leaves behind does not matter because
    // reads use pread.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < 0) {
        ::close(fd);
        throw std::runtime_error("cannot read a stored file");
    }
    // Read front to back: a larger read-ahead keeps it streaming.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::make_shared<FolderReader>(fd, static_cast<uint64_t>(size));
}

void FolderObjectStore::remove(const std::string &fileId) {
    std::error_code ignored;
    fs::remove(fs::path(m_folder) / fileId, ignored);
}

std::vector<std::string> FolderObjectStore::storedFiles() {
    std::vector<std::string> ids;
    // The listing is not recursive, and the incoming subfolder is skipped because it is not a
    // regular file.
    for (const auto &entry : fs::directory_iterator(m_folder)) {
        if (entry.is_regular_file()) {
            ids.push_back(entry.path().filename().string());
        }
    }
    return ids;
}

std::vector<std::string> FolderObjectStore::uploadsUnderWay() {
    // Anything in the incoming folder counts, whatever its name, so the clean-up can drop it.
    const std::string suffix = kPartSuffix;
    std::vector<std::string> ids;
    for (const auto &entry : fs::directory_iterator(fs::path(m_folder) / "incoming")) {
        std::string name = entry.path().filename().string();
        // "abc.part" becomes "abc"; a name that is exactly ".part" is kept whole.
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            name.resize(name.size() - suffix.size());
        }
        ids.push_back(std::move(name));
    }
    return ids;
}

void FolderObjectStore::removeUpload(const std::string &fileId) {
    const fs::path incoming = fs::path(m_folder) / "incoming";
    // Both names are removed because uploadsUnderWay() may return names without the suffix.
    // remove_all also removes directories and, unlike remove(), throws on failure.
    fs::remove_all(incoming / (fileId + kPartSuffix));
    fs::remove_all(incoming / fileId);
}
