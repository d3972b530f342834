#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Answers whether this process is the first running instance for this user: the
// first instance holds a lock file in the user's runtime folder for as long as it
// runs. A lock left by a crashed process is recognised as stale and taken over.
class SingleInstance {
public:
    // lockFolder: where the lock lives; empty means the per-user runtime folder.
    explicit SingleInstance(const QString &lockFolder = {});
    ~SingleInstance();

    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Tries the lock once; true when this process now holds it (or already did).
    bool isFirstInstance();

    // The per-user folder the lock lives in by default (the runtime folder, owner-only).
    static QString defaultFolder();

    QString lockFilePath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};
