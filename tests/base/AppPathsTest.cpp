/*
 * Checks the folder layout and the per-instance work folder lease. AppPaths::underRoot places
 * every folder under a given root and creates the writable ones, while forUser, run from the build
 * tree, must point its data folder at the shipped files beside the binary. WorkFolderLease gives
 * each instance its own folder under a base and removes it at destruction. A new lease also sweeps
 * folders left by processes that no longer run, and when the base cannot hold a folder the lease
 * reports why.
 */
#include "base/AppPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

TEST(AppPaths, UnderRootCreatesTheWritableFolders)
{
    QTemporaryDir root;
    // The temporary root is deleted with everything in it when the test ends, so the created
    // folders need no cleanup.
    const AppPaths paths = AppPaths::underRoot(root.path());
    EXPECT_TRUE(QFileInfo(paths.workFolder()).isDir());
    EXPECT_TRUE(QFileInfo(paths.templatesFolder()).isDir());
    EXPECT_EQ(paths.dataFile(QStringLiteral("Wood.bmp")), root.path() + QStringLiteral("/data/Wood.bmp"));
}

TEST(AppPaths, BuildTreeDataFolderHoldsTheShippedFiles)
{
    const AppPaths paths = AppPaths::forUser();
    // Canonical paths are compared so that a symbolic link on either side does not cause a
    // mismatch.
    EXPECT_EQ(QFileInfo(paths.dataFolder()).canonicalFilePath(),
              QFileInfo(QStringLiteral(VANTREL_BIN_DIR "/data")).canonicalFilePath());
}

TEST(WorkFolderLease, TwoInstancesGetTwoFoldersAndCleanUp)
{
    QTemporaryDir base;
    QString firstFolder;
    {
        WorkFolderLease first(base.path());
        WorkFolderLease second(base.path());
        ASSERT_TRUE(first.isValid());
        ASSERT_TRUE(second.isValid());
        EXPECT_NE(first.folder(), second.folder());
        firstFolder = first.folder();
        QFile f(firstFolder + QStringLiteral("/Texture1.bmp"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Leaving the scope destroyed both leases, and the first folder must be gone even though it
    // still held a file.
    EXPECT_FALSE(QFileInfo::exists(firstFolder));
}

TEST(WorkFolderLease, FolderOfADeadInstanceIsRemovedAtNextStart)
{
    QTemporaryDir base;
    // A folder with a lock file nobody holds, as a killed instance leaves it, with a
    // history snapshot and a work texture in it.
    const QString dead = base.path() + QStringLiteral("/session-dead01");
    QDir().mkpath(dead);
    for (const char *name : {"/BI1A2B.tmp", "/Texture1.bmp"}) {
        QFile leftover(dead + QLatin1String(name));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    QFile lock(dead + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("999999999\nvantrel\n\n"); // a pid no process has, this host
    lock.close();
    // Making a lease is what sweeps stale folders, so the dead one is gone once the constructor
    // returns.
    WorkFolderLease lease(base.path());
    EXPECT_TRUE(lease.isValid());
    EXPECT_FALSE(QFileInfo::exists(dead));
}

TEST(WorkFolderLease, ABaseThatTakesNoFolderGivesNoLeaseAndSaysWhy)
{
    QTemporaryDir root;
    const QString notAFolder = root.filePath(QStringLiteral("cache"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    WorkFolderLease lease(notAFolder + QStringLiteral("/Temp"));
    EXPECT_FALSE(lease.isValid());
    EXPECT_TRUE(lease.folder().isEmpty());
    EXPECT_TRUE(lease.error().startsWith(notAFolder)) << lease.error().toStdString();
    // Only the blocking file remains in the root, so a failed lease leaves no half-made folders
    // behind.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("cache")});
}
