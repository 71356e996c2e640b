#include "faces/TemplateLibrary.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <unistd.h>

namespace {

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

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint32 countOf(const QByteArray &bytes)
{
    return qFromLittleEndian<qint32>(bytes.constData());
}

class TemplateLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("Temp"));
    }
    QString libraryPath() const { return m_root.filePath(QStringLiteral("Templates.tpl")); }
    QString workFolder() const { return m_root.filePath(QStringLiteral("Temp")); }
    TemplateLibrary library() const
    {
        TemplateLibrary result(libraryPath(), workFolder());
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
    EXPECT_FALSE(QFile::exists(libraryPath()));

    const TemplateRecord a = recordWith(QStringLiteral("Box"), 2, 'a');
    ASSERT_TRUE(lib.store(a, std::nullopt));
    QByteArray bytes = readAll(libraryPath());
    EXPECT_EQ(countOf(bytes), 1);
    EXPECT_EQ(bytes.mid(4), encoded(a)); // the record at offset 4

    const TemplateRecord b = recordWith(QStringLiteral("box"), 1, 'b'); // other case: a new template
    ASSERT_TRUE(lib.store(b, std::nullopt));
    bytes = readAll(libraryPath());
    EXPECT_EQ(countOf(bytes), 2);
    EXPECT_EQ(bytes.mid(4), encoded(a) + encoded(b));
    EXPECT_EQ(names(lib), (QStringList{QStringLiteral("Box"), QStringLiteral("box")}));
}

TEST_F(TemplateLibraryTest, OverwriteKeepsPlaceAndCopiesLaterRecordsBack)
{
    const TemplateRecord a = recordWith(QStringLiteral("A"), 3, 'a');
    const TemplateRecord b = recordWith(QStringLiteral("B"), 3, 'b');
    const TemplateRecord c = recordWith(QStringLiteral("C"), 3, 'c');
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
        file.write(QByteArray(500, '\x7f'));
    }
    ASSERT_TRUE(lib.reload());
    const TemplateRecord b = recordWith(QStringLiteral("B"), 1, 'b');
    ASSERT_TRUE(lib.store(b, std::nullopt));
    const QByteArray bytes = readAll(libraryPath());
    EXPECT_EQ(bytes.mid(4, encoded(a).size() + encoded(b).size()), encoded(a) + encoded(b));
    EXPECT_EQ(lib.index().size(), 2);
}

TEST_F(TemplateLibraryTest, DeleteRemovesEverySelectedNameAndLastDeletesFile)
{
    TemplateLibrary lib = library();
    for (const char *name : {"A", "B", "A", "C", "D"})
        ASSERT_TRUE(lib.store(recordWith(QString::fromLatin1(name), 1, name[0]), std::nullopt));
    const QByteArray before = readAll(libraryPath());

    ASSERT_TRUE(lib.remove({0, 3})); // "A" (both records of that name) and "C"
    EXPECT_EQ(names(lib), (QStringList{QStringLiteral("B"), QStringLiteral("D")}));
    const QByteArray after = readAll(libraryPath());
    EXPECT_EQ(countOf(after), 2);
    EXPECT_EQ(after.size(), 4 + 2 * encoded(recordWith(QStringLiteral("B"), 1, 'B')).size());
    EXPECT_EQ(readAll(lib.backupPath()), before) << "a delete leaves template.bak";

    ASSERT_TRUE(lib.remove({0, 1}));
    EXPECT_TRUE(lib.index().isEmpty());
    EXPECT_FALSE(QFile::exists(libraryPath()));
}

TEST_F(TemplateLibraryTest, DamagedOrChangedLibraryIsNeverWritten)
{
    TemplateLibrary lib = library();
    ASSERT_TRUE(lib.store(recordWith(QStringLiteral("A"), 2, 'a'), std::nullopt));
    ASSERT_TRUE(lib.store(recordWith(QStringLiteral("B"), 2, 'b'), std::nullopt));
    const QByteArray whole = readAll(libraryPath());

    // Another program appends a template behind our back: our index is stale.
    TemplateLibrary other = library();
    ASSERT_TRUE(other.store(recordWith(QStringLiteral("C"), 1, 'c'), std::nullopt));
    const QByteArray changed = readAll(libraryPath());
    EXPECT_EQ(lib.remove({0}).error, TemplateError::Damaged);
    EXPECT_EQ(readAll(libraryPath()), changed);
    EXPECT_EQ(lib.index().size(), 3) << "the refused write shows the library as it is now";

    // Cut short: refused on load, and neither save nor delete touches it.
    QFile file(libraryPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(whole.left(whole.size() - 3));
    file.close();
    const QByteArray cut = readAll(libraryPath());
    const TemplateStatus status = lib.reload();
    EXPECT_EQ(status.error, TemplateError::Damaged);
    EXPECT_TRUE(status.message.contains(libraryPath()));
    EXPECT_TRUE(lib.index().isEmpty());
    EXPECT_FALSE(lib.store(recordWith(QStringLiteral("X"), 1, 'x'), std::nullopt));
    EXPECT_FALSE(lib.remove({}));
    EXPECT_EQ(readAll(libraryPath()), cut);
}

TEST_F(TemplateLibraryTest, NamesTheFileCannotHoldAreRefused)
{
    TemplateLibrary lib = library();
    EXPECT_EQ(lib.store(recordWith(QStringLiteral("\u4e2d"), 1, 'a'), std::nullopt).error, TemplateError::NameNotStorable);
    EXPECT_FALSE(QFile::exists(libraryPath()));
}

TEST_F(TemplateLibraryTest, WriteIntoMissingFolderFailsCleanly)
{
    TemplateLibrary lib(m_root.filePath(QStringLiteral("missing/Templates.tpl")), workFolder());
    ASSERT_TRUE(lib.reload());
    const TemplateStatus status = lib.store(recordWith(QStringLiteral("A"), 1, 'a'), std::nullopt);
    EXPECT_EQ(status.error, TemplateError::WriteFailed);
    EXPECT_FALSE(status.message.isEmpty());
}

// A process killed in the middle of a write (simulated with _exit in a forked child at
// each stage) leaves the library as it was, complete.
TEST_F(TemplateLibraryTest, KilledMidWriteLeavesOldLibraryComplete)
{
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
        EXPECT_EQ(after.index(), before) << c.what;
        // An interrupted append may leave its record after the last one, where the
        // format ignores it; everything before is untouched.
        EXPECT_EQ(readAll(libraryPath()).left(bytesBefore.size()), bytesBefore) << c.what;
        for (int i = 0; i < before.size(); ++i)
            EXPECT_TRUE(after.readRecord(i)) << c.what;
    }
}
