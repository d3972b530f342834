#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where the bytes of stored Nolt files live. Files are named by their file id; a file being
// uploaded is invisible under that id until its upload is committed. Several instances may
// share one store, so nothing here keeps state of its own between calls.
class ObjectStore {
public:
    // The bytes of one upload under way. Dropped without commit(), it leaves nothing behind.
    class Upload {
    public:
        virtual ~Upload() = default;
        // false once writing failed (error() tells why); waits while the writes are behind.
        virtual bool append(const char *data, std::size_t length) = 0;
        // Writes the rest out durably; false on any failure.
        virtual bool finish() = 0;
        // The errno of the first failure (ENOSPC when the disk is full), 0 while none.
        virtual int error() const = 0;
        // Makes the finished upload readable under its file id.
        virtual void commit() = 0;
    };

    // A stored file opened for reading. It stays readable once opened, even if it is removed.
    class Reader {
    public:
        virtual ~Reader() = default;
        virtual uint64_t size() const = 0;
        // Bytes read at `offset` (0 at the end), or -1 with errno set.
        virtual std::ptrdiff_t read(uint64_t offset, char *buffer, std::size_t length) = 0;
    };

    virtual ~ObjectStore() = default;

    // Starts the upload of a new file; throws when it cannot.
    virtual std::unique_ptr<Upload> create(const std::string &fileId) = 0;
    // Null when there is no such file.
    virtual std::shared_ptr<Reader> open(const std::string &fileId) = 0;
    // Removes a stored file; a file that is not there is no error.
    virtual void remove(const std::string &fileId) = 0;

    // For the clean-up at start: the file ids of stored files and of uploads under way.
    virtual std::vector<std::string> storedFiles() = 0;
    virtual std::vector<std::string> uploadsUnderWay() = 0;
    // Drops what an unfinished upload wrote.
    virtual void removeUpload(const std::string &fileId) = 0;
};

// Files in one folder: FOLDER/<file id>, uploads under way in FOLDER/incoming/<file id>.part.
// Instances on different machines share it through a shared file system.
class FolderObjectStore : public ObjectStore {
public:
    // Creates the folder when it is missing.
    explicit FolderObjectStore(std::string folder);

    std::unique_ptr<Upload> create(const std::string &fileId) override;
    std::shared_ptr<Reader> open(const std::string &fileId) override;
    void remove(const std::string &fileId) override;
    std::vector<std::string> storedFiles() override;
    std::vector<std::string> uploadsUnderWay() override;
    void removeUpload(const std::string &fileId) override;

private:
    std::string m_folder;
};
