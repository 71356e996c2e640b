#pragma once
#include <QString>
#include <QTemporaryDir>

// A small file system of its own (a tmpfs mounted on a temporary folder) that a test
// can fill to the last byte, to see what a write does on a full disk. Mounting needs
// root; elsewhere isMounted() is false and skipReason() says why, for GTEST_SKIP.
class FullFileSystem {
public:
    explicit FullFileSystem(qint64 sizeBytes);
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    bool isMounted() const { return m_mounted; }
    const QString &skipReason() const { return m_skipReason; }
    QString path() const { return m_dir.path(); }

    // Fills every free byte with a filler file, so the next write fails with ENOSPC.
    void fillUp();
    // Removes the filler: the space is free again.
    void makeRoom();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_skipReason;
};
