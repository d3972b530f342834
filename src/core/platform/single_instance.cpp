/*
 * Decides whether this process runs first by trying, without waiting, to take a lock file in a
 * per-user folder. The lock is held until the object is destroyed.
 */
#include "platform/single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace {

QString defaultLockFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        // Used when the platform reports no runtime folder.
        folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    }
    return folder;
}

} // namespace

SingleInstance::SingleInstance(const QString &lockFolder) {
    const QString folder = lockFolder.isEmpty() ? defaultFolder() : lockFolder;
    // The folder may not exist yet, so it is created first; otherwise the lock file could not be
    // made.
    QDir().mkpath(folder);
    m_path = QDir(folder).filePath(QStringLiteral("halvora-vantrel-plus.lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Never stale by age alone: a lock is taken over only when its owner process is gone.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (m_held) {
        m_lock->unlock();
    }
}

QString SingleInstance::defaultFolder() {
    return defaultLockFolder();
}

bool SingleInstance::isFirstInstance() {
    if (!m_held) {
        // A single attempt with no waiting. Once the lock is held, later calls return true without
        // trying again.
        m_held = m_lock->tryLock(0);
    }
    return m_held;
}
