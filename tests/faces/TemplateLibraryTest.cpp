/*
 * Exercises TemplateLibrary, which keeps an index of a template file and changes it through store
 * and remove. store appends when no position is given and overwrites at a position otherwise;
 * remove deletes every record with the names at the given positions. Each fixture test works in a
 * temporary folder holding Templates.tpl and a Temp work folder, and compares the file's bytes
 * with encodeTemplateRecord output. Beyond the plain cases it covers an index gone stale after
 * another object or process wrote, damaged and non-regular files, a full disk, writes killed at a
 * stage hook, a lock held elsewhere, and two processes writing at once.
 */
#include "base/SafeFiles.h"
#include "faces/TemplateLibrary.h"
#include "support/FullFileSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Fills faces 1 to faces with bytesPerFace copies of fill, so record sizes are easy to vary and
// the fill tells records apart.
TemplateRecord recordWith(const QString &name, int faces, char fill, int bytesPerFace = 10)
{
    TemplateRecord record;
    record.name = name;
    for (int slot = 1; slot <= faces; ++slot) {
        record.face(slot).hasBytes = true;
        record.face(slot).bytes = QByteArray(bytesPerFace, fill);
        record.face(slot).fileName = QStringLiteral("Face%1.png").arg(slot);
    }
    return record;
}

QByteArray encoded(const TemplateRecord &record)
{
    return encodeTemplateRecord(record).value();
}

// A missing or unreadable file gives an empty array, which then compares like any other content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint32 countOf(const QByteArray &bytes)
{
    // The library's first four bytes hold the record count, little-endian.
    return qFromLittleEndian<qint32>(bytes.constData());
}

class TemplateLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every library in the fixture is given Temp as its work folder, so it must exist before a
        // test runs.
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("Temp"));
    }
    QString libraryPath() const { return m_root.filePath(QStringLiteral("Templates.tpl")); }
    QString workFolder() const { return m_root.filePath(QStringLiteral("Temp")); }
    TemplateLibrary library() const
    {
        TemplateLibrary result(libraryPath(), workFolder());
        // reload on a missing file succeeds with an empty index, so a fresh fixture passes this
        // check.
        EXPECT_TRUE(result.reload());
        return result;
    }
    QStringList names(const TemplateLibrary &lib) const
    {
        QStringList result;
        for (const TemplateIndexEntry &entry : lib.index())
            result.append(entry.name);
        return result;
    }

    QTemporaryDir m_root;
};

} // namespace

TEST_F(TemplateLibraryTest, FirstSaveCreatesFileAndSecondAppends)
{
    TemplateLibrary lib = library();
    EXPECT_TRUE(lib.index().isEmpty());
    // Reading a missing library creates nothing; the file appears only with the first store.
    EXPECT_FALSE(QFile::exists(libraryPath()));

    const TemplateRecord a = recordWith(QStringLiteral("Box"), 2, 'a');
    ASSERT_TRUE(lib.store(a, std::nullopt));
    QByteArray bytes = readAll(libraryPath());
    EXPECT_EQ(countOf(bytes), 1);
    // With one record the file is exactly the count and that encoded record.
    EXPECT_EQ(bytes.mid(4), encoded(a)); // the record at offset 4

    const TemplateRecord b = recordWith(QStringLiteral("box"), 1, 'b'); // other case: a new template
    ASSERT_TRUE(lib.store(b, std::nullopt));
    bytes = readAll(libraryPath());
    EXPECT_EQ(countOf(bytes), 2);
    EXPECT_EQ(bytes.mid(4), encoded(a) + encoded(b));
    // Names compare with case, so Box and box are two entries, listed in store order.
    EXPECT_EQ(names(lib), (QStringList{QStringLiteral("Box"), QStringLiteral("box")}));
}

TEST_F(TemplateLibraryTest, OverwriteKeepsPlaceAndCopiesLaterRecordsBack)
{
    const TemplateRecord a = recordWith(QStringLiteral("A"), 3, 'a');
    const TemplateRecord b = recordWith(QStringLiteral("B"), 3, 'b');
    const TemplateRecord c = recordWith(QStringLiteral("C"), 3, 'c');
    // A 1-face and a 15-face replacement of 50-byte faces make B shrink and grow, so C after it
    // must move and stay readable.
    for (const int newFaces : {1, 15}) { // a shorter and a longer replacement
        QFile::remove(libraryPath());
        TemplateLibrary lib = library();
        for (const TemplateRecord &r : {a, b, c})
            ASSERT_TRUE(lib.store(r, std::nullopt));
        const TemplateRecord b2 = recordWith(QStringLiteral("B"), newFaces, 'n', 50);
        ASSERT_TRUE(lib.store(b2, 1));
        const QByteArray bytes = readAll(libraryPath());
        EXPECT_EQ(countOf(bytes), 3);
        EXPECT_EQ(bytes.mid(4), encoded(a) + encoded(b2) + encoded(c)) << newFaces;
        // readRecord(2) goes through lib's index, so lib must know C's moved offset.
        EXPECT_EQ(*lib.readRecord(2), c);
        EXPECT_FALSE(QFile::exists(lib.backupPath())) << "the overwrite's backup is removed once done";
    }
}

TEST_F(TemplateLibraryTest, AppendGoesAfterLastRecordOverLeftoverBytes)
{
    TemplateLibrary lib = library();
    const TemplateRecord a = recordWith(QStringLiteral("A"), 1, 'a');
    ASSERT_TRUE(lib.store(a, std::nullopt));
    {
        QFile file(libraryPath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        // 500 bytes after the last record; the count still says 1, so the format ignores them.
        file.write(QByteArray(500, '\x7f'));
    }
    ASSERT_TRUE(lib.reload());
    const TemplateRecord b = recordWith(QStringLiteral("B"), 1, 'b');
    ASSERT_TRUE(lib.store(b, std::nullopt));
    const QByteArray bytes = readAll(libraryPath());
    // B is written directly after A over the leftover bytes, not after them; what follows B is not
    // checked.
    EXPECT_EQ(bytes.mid(4, encoded(a).size() + encoded(b).size()), encoded(a) + encoded(b));
    EXPECT_EQ(lib.index().size(), 2);
}

TEST_F(TemplateLibraryTest, DeleteRemovesEverySelectedNameAndLastDeletesFile)
{
    TemplateLibrary lib = library();
    // Positions 0 to 4 hold A, B, A, C, D, and each record's fill is its name's first letter.
    for (const char *name : {"A", "B", "A", "C", "D"})
        ASSERT_TRUE(lib.store(recordWith(QString::fromLatin1(name), 1, name[0]), std::nullopt));
    const QByteArray before = readAll(libraryPath());

    ASSERT_TRUE(lib.remove({0, 3})); // "A" (both records of that name) and "C"
    EXPECT_EQ(names(lib), (QStringList{QStringLiteral("B"), QStringLiteral("D")}));
    const QByteArray after = readAll(libraryPath());
    EXPECT_EQ(countOf(after), 2);
    // Every record has one 10-byte face and a one-letter name, so all share B's encoded size: 4 +
    // 2 × that size.
    EXPECT_EQ(after.size(), 4 + 2 * encoded(recordWith(QStringLiteral("B"), 1, 'B')).size());
    EXPECT_EQ(readAll(lib.backupPath()), before) << "a delete leaves template.bak";

    ASSERT_TRUE(lib.remove({0, 1}));
    EXPECT_TRUE(lib.index().isEmpty());
    // Deleting the last templates removes the file instead of leaving a count of zero.
    EXPECT_FALSE(QFile::exists(libraryPath()));
}

// Another program changed the library after this one read it: new templates and
// deletes go onto the file as it is now; an overwrite goes through only while the
// template at its position is still the one chosen.
TEST_F(TemplateLibraryTest, StaleIndexAddsAndDeletesByNameButRefusesAMovedOverwrite)
{
    TemplateLibrary lib = library();
    ASSERT_TRUE(lib.store(recordWith(QStringLiteral("A"), 2, 'a'), std::nullopt));
    ASSERT_TRUE(lib.store(recordWith(QStringLiteral("B"), 2, 'b'), std::nullopt));

    TemplateLibrary other = library();
    ASSERT_TRUE(other.store(recordWith(QStringLiteral("C"), 1, 'c'), std::nullopt));
    ASSERT_TRUE(lib.store(recordWith(QStringLiteral("D"), 1, 'd'), std::nullopt)); // lib still knew A, B
    // lib appends D after C, which other wrote, and its index now lists all four in file order.
    EXPECT_EQ(names(lib), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_EQ(countOf(readAll(libraryPath())), 4);

    // B has not moved although the library grew after it: the overwrite goes ahead.
    ASSERT_TRUE(other.store(recordWith(QStringLiteral("E"), 1, 'e'), std::nullopt));
    const TemplateRecord b2 = recordWith(QStringLiteral("B"), 3, 'n');
    ASSERT_TRUE(lib.store(b2, 1));
    EXPECT_EQ(*lib.readRecord(1), b2);
    // The overwrite left lib's index up to date with E as well: five entries.
    EXPECT_EQ(lib.index().size(), 5);

    // other (index A..E, B stale) deletes A: every record moves up one place.
    ASSERT_TRUE(other.remove({0}));
    const QByteArray afterDelete = readAll(libraryPath());
    // lib still lists B at position 1, but after other's delete position 1 holds C, so the store
    // is refused as Changed and the message names B in quotes.
    const TemplateStatus refused = lib.store(recordWith(QStringLiteral("B"), 1, 'x'), 1);
    EXPECT_EQ(refused.error, TemplateError::Changed);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("\"B\""))) << refused.message.toStdString();
    EXPECT_EQ(readAll(libraryPath()), afterDelete);
    EXPECT_EQ(names(lib), (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}))
        << "a refused write leaves the index showing the file as it is";

    // Deleting by a stale position deletes by its name; a name already gone is no error.
    ASSERT_TRUE(other.remove({1})); // C
    EXPECT_EQ(names(other), (QStringList{QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("E")}));
    // C is already gone; lib's remove at its stale position 1 looks up the name C, finds nothing
    // and still succeeds.
    ASSERT_TRUE(lib.remove({1})); // lib still lists C at position 1
    EXPECT_EQ(names(lib), (QStringList{QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("E")}));
}

TEST_F(TemplateLibraryTest, DamagedLibraryIsNeverWritten)
{
    TemplateLibrary lib = library();
    ASSERT_TRUE(lib.store(recordWith(QStringLiteral("A"), 2, 'a'), std::nullopt));
    ASSERT_TRUE(lib.store(recordWith(QStringLiteral("B"), 2, 'b'), std::nullopt));
    QFile file(libraryPath());
    // Cutting 3 bytes off the end leaves the last record short, so the library no longer reads as
    // whole.
    ASSERT_TRUE(file.resize(file.size() - 3));
    const QByteArray cut = readAll(libraryPath());
    // lib's index still shows both records from before the cut, so this refusal has to come from
    // the file as it is now.
    EXPECT_FALSE(lib.remove({0}));
    const TemplateStatus status = lib.reload();
    EXPECT_EQ(status.error, TemplateError::Damaged);
    EXPECT_TRUE(status.message.contains(libraryPath()));
    // A damaged library shows an empty index; the store and the empty remove that follow are both
    // refused, and the cut bytes stay exactly as they were.
    EXPECT_TRUE(lib.index().isEmpty());
    EXPECT_FALSE(lib.store(recordWith(QStringLiteral("X"), 1, 'x'), std::nullopt));
    EXPECT_FALSE(lib.remove({}));
    EXPECT_EQ(readAll(libraryPath()), cut);
}

// What is named as the library but is no library file: one message saying what it is,
// at once (a FIFO is not opened for a read that would wait for a writer).
TEST_F(TemplateLibraryTest, FolderFifoAndMissingFileAreToldApart)
{
    const QString fifo = m_root.filePath(QStringLiteral("fifo.tpl"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        TemplateError error;
        const char *words;
    } cases[] = {
        {workFolder(), TemplateError::NotAFile, "is a folder, not a file"},
        {fifo, TemplateError::NotAFile, "is not a regular file"},
        {QStringLiteral("/dev/null"), TemplateError::NotAFile, "is not a regular file"},
        {m_root.filePath(QStringLiteral("none.tpl")), TemplateError::Missing, "does not exist"},
    };
    for (const auto &c : cases) {
        TemplateLibrary lib(c.path, workFolder());
        // reloadExisting reports a missing file as an error, where reload treats it as an empty
        // library, so all four cases can be told apart.
        const TemplateStatus status = lib.reloadExisting();
        EXPECT_EQ(status.error, c.error) << c.path.toStdString();
        EXPECT_TRUE(status.message.contains(QString::fromLatin1(c.words))) << status.message.toStdString();
        // A wrong kind of file must never be reported as a damaged library.
        EXPECT_FALSE(status.message.contains(QStringLiteral("damaged"))) << status.message.toStdString();
        if (c.error == TemplateError::Missing)
            continue; // for the program itself a missing library is an empty one
        EXPECT_EQ(lib.reload().error, c.error);
        EXPECT_EQ(lib.store(recordWith(QStringLiteral("A"), 1, 'a'), std::nullopt).error, c.error);
    }
    EXPECT_FALSE(QFile::exists(workFolder() + QStringLiteral(".lock"))) << "no lock file is made beside a folder";
}

TEST_F(TemplateLibraryTest, NamesTheFileCannotHoldAreRefused)
{
    TemplateLibrary lib = library();
    // A Chinese character is outside Windows-1252, so the name cannot be encoded and nothing is
    // written, not even the file.
    EXPECT_EQ(lib.store(recordWith(QStringLiteral("\u4e2d"), 1, 'a'), std::nullopt).error, TemplateError::NameNotStorable);
    EXPECT_FALSE(QFile::exists(libraryPath()));
}

TEST_F(TemplateLibraryTest, WriteIntoMissingFolderFailsCleanly)
{
    TemplateLibrary lib(m_root.filePath(QStringLiteral("missing/Templates.tpl")), workFolder());
    // Reading succeeds because a missing file counts as an empty library; the missing folder shows
    // only when writing.
    ASSERT_TRUE(lib.reload());
    const TemplateStatus status = lib.store(recordWith(QStringLiteral("A"), 1, 'a'), std::nullopt);
    EXPECT_EQ(status.error, TemplateError::WriteFailed);
    EXPECT_TRUE(status.message.contains(QStringLiteral("its folder does not exist"))) << status.message.toStdString();
}

// A process killed in the middle of a write (simulated with _exit in a forked child at
// each stage) leaves the library as it was, complete.
TEST_F(TemplateLibraryTest, KilledMidWriteLeavesOldLibraryComplete)
{
    // The fast style forks at EXPECT_EXIT and runs the block only in the child, so the hook and
    // the cut-off write exist only there.
    GTEST_FLAG_SET(death_test_style, "fast");
    const struct {
        const char *what;
        TemplateWriteStage stage;
        std::function<void(TemplateLibrary &)> write;
    } cases[] = {
        {"overwrite", TemplateWriteStage::NewFileWritten,
         [](TemplateLibrary &lib) { lib.store(recordWith(QStringLiteral("A"), 15, 'n', 4000), 0); }},
        {"delete", TemplateWriteStage::NewFileWritten, [](TemplateLibrary &lib) { lib.remove({1}); }},
        {"append", TemplateWriteStage::RecordAppended,
         [](TemplateLibrary &lib) { lib.store(recordWith(QStringLiteral("D"), 15, 'd', 4000), std::nullopt); }},
    };
    // Each case starts from a fresh file of A, B and C with two 10-byte faces each; the 15-face
    // records of 4000-byte faces make the written change large.
    for (const auto &c : cases) {
        QFile::remove(libraryPath());
        TemplateLibrary lib = library();
        for (const char *name : {"A", "B", "C"})
            ASSERT_TRUE(lib.store(recordWith(QString::fromLatin1(name), 2, name[0]), std::nullopt));
        const QList<TemplateIndexEntry> before = lib.index();
        const QByteArray bytesBefore = readAll(libraryPath());
        const TemplateWriteStage stageToDie = c.stage;
        EXPECT_EXIT(
            {
                lib.setStageHook([stageToDie](TemplateWriteStage stage) {
                    // _exit skips destructors and buffered output, so nothing runs after the
                    // chosen stage, as after a kill; reaching exit code 0 means the stage never
                    // came and fails the expectation.
                    if (stage == stageToDie)
                        ::_exit(7);
                });
                c.write(lib);
                ::_exit(0);
            },
            ::testing::ExitedWithCode(7), "")
            << c.what;
        TemplateLibrary after = library();
        EXPECT_FALSE(after.isDamaged()) << c.what;
        // A fresh library reads the same index as before, so the overwrite and delete left the old
        // file in place and the append did not raise the count.
        EXPECT_EQ(after.index(), before) << c.what;
        // An interrupted append may leave its record after the last one, where the
        // format ignores it; everything before is untouched.
        EXPECT_EQ(readAll(libraryPath()).left(bytesBefore.size()), bytesBefore) << c.what;
        // Every record must still decode, not only appear in the index.
        for (int i = 0; i < before.size(); ++i)
            EXPECT_TRUE(after.readRecord(i)) << c.what;
    }
}

// On a full disk every change fails with the system's reason and leaves the library
// byte for byte as it was; the "template.bak" of an overwrite or delete still holds it.
TEST(TemplateLibraryFullDisk, EveryChangeFailsWithTheReasonAndLeavesTheLibraryAsItWas)
{
    // A 1 MiB file system; where none can be mounted the test is skipped with the reason.
    FullFileSystem disk(1 << 20);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    QTemporaryDir elsewhere; // a work folder with room: the library's own write fails
    const QString path = disk.path() + QStringLiteral("/Templates.tpl");
    const QString workOnDisk = disk.path() + QStringLiteral("/Temp");
    ASSERT_TRUE(QDir().mkpath(workOnDisk));
    const TemplateRecord big = recordWith(QStringLiteral("New"), 15, 'n', 4000);
    const struct {
        const char *what;
        bool seeded;
        bool backupOnDisk;
        std::function<TemplateStatus(TemplateLibrary &)> change;
    } cases[] = {
        {"first save", false, false, [&](TemplateLibrary &lib) { return lib.store(big, std::nullopt); }},
        {"append", true, false, [&](TemplateLibrary &lib) { return lib.store(big, std::nullopt); }},
        {"overwrite", true, false, [&](TemplateLibrary &lib) { return lib.store(big, 1); }},
        {"delete", true, false, [](TemplateLibrary &lib) { return lib.remove({0}); }},
        // The backup itself cannot be written: an older template.bak stays as it was.
        {"overwrite, backup on the full disk", true, true, [&](TemplateLibrary &lib) { return lib.store(big, 1); }},
    };
    for (const auto &c : cases) {
        // Room is made before each case so the seeding and the old backup can be written; fillUp
        // then takes the rest.
        disk.makeRoom();
        QFile::remove(path);
        TemplateLibrary lib(path, c.backupOnDisk ? workOnDisk : elsewhere.path());
        ASSERT_TRUE(lib.reload());
        if (c.seeded) {
            for (const char *name : {"A", "B", "C"})
                ASSERT_TRUE(lib.store(recordWith(QString::fromLatin1(name), 2, name[0], 2000), std::nullopt));
        }
        const QByteArray before = readAll(path);
        const QByteArray oldBackup = "an older backup";
        // An older backup written beforehand shows whether the failed change touched template.bak.
        ASSERT_TRUE(writeFileAtomically(lib.backupPath(), oldBackup));
        disk.fillUp();

        const TemplateStatus status = c.change(lib);
        EXPECT_EQ(status.error, TemplateError::WriteFailed) << c.what;
        EXPECT_TRUE(status.message.contains(QStringLiteral("No space left on device"))) << c.what << ": " << status.message.toStdString();
        // A failed first save must leave no file behind, and the others must keep theirs.
        EXPECT_EQ(QFile::exists(path), c.seeded) << c.what;
        EXPECT_EQ(readAll(path), before) << c.what;
        EXPECT_TRUE(lib.reload()) << c.what;
        EXPECT_EQ(lib.index().size(), c.seeded ? 3 : 0) << c.what;
        const bool rewrites = QByteArray(c.what).startsWith("overwrite") || QByteArray(c.what) == "delete";
        // An overwrite or delete whose backup lands in the roomy work folder saved the library
        // there before its own write failed; with the backup on the full disk, or for an append or
        // first save, the older backup stays.
        EXPECT_EQ(readAll(lib.backupPath()), rewrites && !c.backupOnDisk ? before : oldBackup) << c.what;
        // No partly written file is left beside the library.
        for (const QString &name : QDir(disk.path()).entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(name == QStringLiteral("Templates.tpl") || name == QStringLiteral("Templates.tpl.lock")
                        || name == QStringLiteral(".filler"))
                << c.what << ": " << name.toStdString();
    }
}

// Without root there is no full disk to fill; a write that fails as on one shows the
// same: the reason, and no library.
TEST_F(TemplateLibraryTest, AFailedWriteGivesTheSystemsReason)
{
    TemplateLibrary lib = library();
    // The next flush of an AtomicFile fails with EIO, so the store fails as on a full disk and its
    // message must carry strerror(EIO).
    AtomicFile::failNextFlushForTesting(EIO);
    const TemplateStatus status = lib.store(recordWith(QStringLiteral("A"), 1, 'a'), std::nullopt);
    EXPECT_EQ(status.error, TemplateError::WriteFailed);
    EXPECT_TRUE(status.message.contains(QString::fromLocal8Bit(std::strerror(EIO)))) << status.message.toStdString();
    // The failed first save leaves no library file.
    EXPECT_FALSE(QFile::exists(libraryPath()));
}

TEST_F(TemplateLibraryTest, ALockHeldElsewhereMakesAChangeGiveUpWithAMessage)
{
    TemplateLibrary lib = library();
    ASSERT_TRUE(lib.store(recordWith(QStringLiteral("A"), 1, 'a'), std::nullopt));
    const QByteArray before = readAll(libraryPath());
    // The first store made the lock file, so it can be opened without O_CREAT; flock locks belong
    // to each open description, so this lock blocks lib's even within one process.
    const int held = ::open(QFile::encodeName(lib.lockPath()).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // 50 ms keeps each refused change short.
    lib.setLockTimeout(std::chrono::milliseconds(50));
    QList<bool> waits;
    // The hook hears true when a change starts waiting for the lock and false when it stops.
    lib.setLockWaitHook([&waits](bool waiting) { waits.append(waiting); });

    const std::function<TemplateStatus()> changes[] = {
        [&] { return lib.store(recordWith(QStringLiteral("B"), 1, 'b'), std::nullopt); },
        [&] { return lib.store(recordWith(QStringLiteral("A"), 2, 'x'), 0); },
        [&] { return lib.remove({0}); },
    };
    for (const auto &change : changes) {
        const TemplateStatus status = change();
        EXPECT_EQ(status.error, TemplateError::Busy);
        EXPECT_TRUE(status.message.contains(QStringLiteral("another program"))) << status.message.toStdString();
        EXPECT_EQ(readAll(libraryPath()), before);
    }
    // One true and one false for each of the three refused changes.
    EXPECT_EQ(waits, (QList<bool>{true, false, true, false, true, false}));

    ::close(held);
    EXPECT_TRUE(lib.store(recordWith(QStringLiteral("B"), 1, 'b'), std::nullopt));
    // With the lock free the store never calls the hook, so the count stays at 6.
    EXPECT_EQ(waits.size(), 6) << "a free lock is taken without waiting";
}

// Two processes, each with the index read before either writes, change one library at
// the same moment, twenty times over: both changes are in the library every time.
TEST_F(TemplateLibraryTest, TwoProcessesChangingOneLibraryAtOnceLoseNothing)
{
    // Fifteen 3000-byte faces replace A's two 10-byte faces, so the overwrite changes the record's
    // size while the other child appends.
    const TemplateRecord bigA = recordWith(QStringLiteral("A"), 15, 'z', 3000);
    const struct {
        const char *what;
        std::function<TemplateStatus(TemplateLibrary &)> first;
        QStringList expected; // with the second process's "P" appended
    } cases[] = {
        {"append against append", [](TemplateLibrary &lib) { return lib.store(recordWith(QStringLiteral("Q"), 3, 'q'), std::nullopt); },
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("P"), QStringLiteral("Q")}},
        {"overwrite against append", [&](TemplateLibrary &lib) { return lib.store(bigA, 0); },
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("P")}},
        {"delete against append", [](TemplateLibrary &lib) { return lib.remove({0}); },
         {QStringLiteral("B"), QStringLiteral("P")}},
    };
    for (const auto &c : cases) {
        for (int round = 0; round < 20; ++round) {
            QFile::remove(libraryPath());
            // Each round starts from a fresh file holding A and B.
            TemplateLibrary seed = library();
            ASSERT_TRUE(seed.store(recordWith(QStringLiteral("A"), 2, 'a'), std::nullopt));
            ASSERT_TRUE(seed.store(recordWith(QStringLiteral("B"), 2, 'b'), std::nullopt));
            int start[2];
            // The pipe is a start signal: both children read their index first, then block on one
            // byte each.
            ASSERT_EQ(::pipe(start), 0);
            pid_t children[2];
            for (int child = 0; child < 2; ++child) {
                children[child] = ::fork();
                ASSERT_GE(children[child], 0);
                if (children[child] == 0) {
                    // Each child gets its own work folder, so the two never share one.
                    const QString work = workFolder() + QStringLiteral("/%1").arg(child);
                    QDir().mkpath(work);
                    TemplateLibrary lib(libraryPath(), work);
                    const bool read = bool(lib.reload());
                    char go = 0;
                    ::close(start[1]);
                    // This child has closed its copy of the write end, so read returns end-of-file
                    // instead of blocking if the parent closes the pipe without writing.
                    const bool started = ::read(start[0], &go, 1) == 1;
                    // Child 0 runs the case's change and child 1 appends P with four 5000-byte
                    // faces; the exit code reports whether the reload, the start and the change
                    // all succeeded.
                    const bool done = read && started
                                   && (child == 0 ? c.first(lib)
                                                  : lib.store(recordWith(QStringLiteral("P"), 4, 'p', 5000), std::nullopt));
                    ::_exit(done ? 0 : 1);
                }
            }
            ::close(start[0]);
            // Two bytes, one for each child's one-byte read, release both children at once.
            ASSERT_EQ(::write(start[1], "go", 2), 2);
            ::close(start[1]);
            for (const pid_t child : children) {
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << " round " << round;
            }
            TemplateLibrary after = library();
            ASSERT_FALSE(after.isDamaged()) << c.what << " round " << round;
            QStringList stored = names(after);
            stored.sort();
            // Names are sorted because the order of the two appends depends on which child wrote
            // first; the expected lists are already sorted.
            EXPECT_EQ(stored, c.expected) << c.what << " round " << round;
            for (int i = 0; i < after.index().size(); ++i)
                EXPECT_TRUE(after.readRecord(i)) << c.what << " round " << round;
            if (QByteArray(c.what).startsWith("overwrite")) {
                // A stays at position 0 in either order, since P can only land after the existing
                // records.
                EXPECT_EQ(*after.readRecord(0), bigA) << round;
            }
        }
    }
}
