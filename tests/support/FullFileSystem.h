#pragma once
#include <QString>
#include <QTemporaryDir>

#include <vector>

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

// Targets a save must refuse and leave exactly as they are: a FIFO in folder and, where
// a full file system can be mounted, a file with old contents on a full disk. Each
// comes with the reason the refusal must give.
class UnwritableTargets {
public:
    struct Target {
        QString path;
        QString reason;
    };

    UnwritableTargets(const QString &folder, const QString &fileName);

    const std::vector<Target> &targets() const { return m_targets; }
    // Whether the full-disk target is among them; when not, skipReason() says why.
    bool hasFullDisk() const { return m_disk.isMounted(); }
    const QString &skipReason() const { return m_disk.skipReason(); }
    // Test expectations: the FIFO is still a FIFO, the old file holds its old bytes.
    void expectUntouched() const;

private:
    FullFileSystem m_disk;
    QString m_fifo;
    QString m_kept;
    std::vector<Target> m_targets;
};
