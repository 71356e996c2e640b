/*
 * Exercises the template actions that save, delete, assign and extract faces against a library
 * file in a fresh temporary folder. Each test calls the actions with a fixture-owned library and a
 * ScriptedPrompts object. Its answers are queued before a call and the messages it is shown are
 * recorded, so a test can check both what the user is asked and what reaches the disk. Raw library
 * bytes are compared before and after a refused step to show that declining or failing writes
 * nothing.
 */
#include "faces/TemplateActions.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test gets its own temporary root holding Templates.tpl and a Temp work folder, so no state
// carries over between tests.
class TemplateActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("Temp"));
        // Reload has to succeed before any template exists; the first test relies on the library
        // file staying absent until the first successful save.
        ASSERT_TRUE(m_library.reload());
    }
    QString libraryPath() const { return m_root.filePath(QStringLiteral("Templates.tpl")); }
    QString workFolder() const { return m_root.filePath(QStringLiteral("Temp")); }
    QByteArray libraryBytes() const
    {
        QFile file(libraryPath());
        // A missing or unreadable file reads as empty bytes, so snapshots can be compared even
        // before anything was stored.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Stores a single face numbered 1, named Face1.png and filled with one colour, so later reads
    // can tell saves apart by the colour of pixel (0, 0).
    bool save(const QString &name, QColor colour)
    {
        return saveTemplate(m_library, name, {{1, QStringLiteral("Face1.png"), solidPicture(4, 4, colour)}},
                            workFolder(), 100, m_prompts);
    }

    QTemporaryDir m_root;
    // m_root is declared first and so is constructed before these paths are taken from it;
    // swapping the members would build the library from a folder not yet created.
    TemplateLibrary m_library{m_root.filePath(QStringLiteral("Templates.tpl")), m_root.filePath(QStringLiteral("Temp"))};
    ScriptedPrompts m_prompts;
};

} // namespace

TEST_F(TemplateActionsTest, SaveRefusesEmptyNameAndAsksBeforeOverwriting)
{
    // An empty name fails with exactly one warning and leaves no library file behind.
    EXPECT_FALSE(save(QString(), Qt::red));
    ASSERT_EQ(m_prompts.messages.size(), 1);
    EXPECT_EQ(m_prompts.messages[0].text, kTemplateNameMissingText);
    EXPECT_EQ(m_prompts.messages[0].icon, PromptIcon::Warning);
    EXPECT_FALSE(QFile::exists(libraryPath()));

    ASSERT_TRUE(save(QStringLiteral("Box"), Qt::red));
    // Names keep their letter case, so "box" is a second template and no overwrite question is
    // asked; the only message is still the earlier warning.
    ASSERT_TRUE(save(QStringLiteral("box"), Qt::green)); // letter case differs: no question
    EXPECT_EQ(m_prompts.messages.size(), 1);
    const QByteArray two = libraryBytes();

    m_prompts.answers = {PromptAnswer::No};
    // Answering No to the overwrite question returns false and keeps the file byte for byte at the
    // two-template state.
    EXPECT_FALSE(save(QStringLiteral("Box"), Qt::blue));
    EXPECT_EQ(m_prompts.messages.last().text, kTemplateOverwriteText);
    EXPECT_EQ(m_prompts.messages.last().icon, PromptIcon::Question);
    EXPECT_EQ(libraryBytes(), two);

    m_prompts.answers = {PromptAnswer::Yes};
    ASSERT_TRUE(save(QStringLiteral("Box"), Qt::blue));
    // Yes replaces Box in place: there are still two entries, Box is still first, and assigning
    // entry 0 yields the blue picture from the latest save.
    ASSERT_EQ(m_library.index().size(), 2);
    EXPECT_EQ(m_library.index()[0].name, QStringLiteral("Box"));
    const std::optional<AssignedFaces> faces = assignTemplate(m_library, 0, 2, workFolder(), m_prompts);
    ASSERT_TRUE(faces);
    EXPECT_EQ(faces->faces[0].picture.pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(TemplateActionsTest, DeleteAsksAndNeedsACurrentItem)
{
    ASSERT_TRUE(save(QStringLiteral("A"), Qt::red));
    ASSERT_TRUE(save(QStringLiteral("B"), Qt::red));
    ASSERT_TRUE(save(QStringLiteral("C"), Qt::red));
    const QByteArray three = libraryBytes();

    m_prompts.answers = {PromptAnswer::No};
    EXPECT_FALSE(deleteTemplates(m_library, {0}, 0, m_prompts));
    EXPECT_EQ(m_prompts.messages.last().text, kTemplateDeleteQuestionText);

    m_prompts.answers = {PromptAnswer::Yes};
    // With no current item (-1) the delete is refused with the select message even though Yes is
    // queued, and all three records remain.
    EXPECT_FALSE(deleteTemplates(m_library, {0}, -1, m_prompts));
    EXPECT_EQ(m_prompts.messages.last().text, kTemplateSelectText);
    EXPECT_EQ(libraryBytes(), three);

    m_prompts.answers = {PromptAnswer::Yes};
    // Indices 0 and 2 remove A and C, leaving only B.
    ASSERT_TRUE(deleteTemplates(m_library, {0, 2}, 2, m_prompts));
    ASSERT_EQ(m_library.index().size(), 1);
    EXPECT_EQ(m_library.index()[0].name, QStringLiteral("B"));
}

TEST_F(TemplateActionsTest, AssignAndExtractReportUnreadableLibraries)
{
    // Index -1, and index 0 of an empty library, both fail without showing any message.
    EXPECT_FALSE(assignTemplate(m_library, -1, 2, workFolder(), m_prompts));
    EXPECT_FALSE(assignTemplate(m_library, 0, 2, workFolder(), m_prompts)); // empty library
    EXPECT_TRUE(m_prompts.messages.isEmpty());

    ASSERT_TRUE(save(QStringLiteral("A"), Qt::red));
    const QString out = m_root.filePath(QStringLiteral("faces"));
    const ExtractedFaces extracted = extractTemplateFaces(libraryPath(), QStringLiteral("A"), out);
    EXPECT_TRUE(extracted.error.isEmpty());
    // Extraction maps each face number to its written path: face 1 becomes out/Face1.png. The
    // lowercase "a" below finds no template, because lookup keeps letter case.
    ASSERT_EQ(extracted.files.keys(), QList<int>{1});
    EXPECT_EQ(extracted.files[1], out + QStringLiteral("/Face1.png"));
    EXPECT_TRUE(QFile::exists(extracted.files[1]));
    EXPECT_FALSE(extractTemplateFaces(libraryPath(), QStringLiteral("a"), out).error.isEmpty());

    // The record is cut short after the index was read.
    QFile file(libraryPath());
    // Dropping the last byte leaves the index readable but the record short, so assign fails with
    // one critical message and extraction reports an error.
    ASSERT_TRUE(file.resize(file.size() - 1));
    EXPECT_FALSE(assignTemplate(m_library, 0, 2, workFolder(), m_prompts));
    ASSERT_EQ(m_prompts.messages.size(), 1);
    EXPECT_EQ(m_prompts.messages[0].icon, PromptIcon::Critical);
    EXPECT_FALSE(extractTemplateFaces(libraryPath(), QStringLiteral("A"), out).error.isEmpty());
}

// Overwriting "Acme box" with faces of which one cannot be stored: the question names
// that face before anything is written, and No keeps the template with its front.
TEST_F(TemplateActionsTest, TheOverwriteQuestionNamesTheFacesThatWouldBeLeftOut)
{
    ASSERT_TRUE(save(QStringLiteral("Acme box"), Qt::red));
    const QByteArray stored = libraryBytes();
    const QList<FacePicture> faces{{1, QStringLiteral("Face1.wmf"), solidPicture(4, 4, Qt::green)},
                                   {2, QStringLiteral("Face2.png"), solidPicture(4, 4, Qt::blue)}};

    m_prompts.answers = {PromptAnswer::No};
    // Face1.wmf cannot be stored, so the single overwrite question lists it in its detail and
    // leaves out the storable Face2. Answering No writes nothing.
    EXPECT_FALSE(saveTemplate(m_library, QStringLiteral("Acme box"), faces, workFolder(), 100, m_prompts));
    ASSERT_EQ(m_prompts.messages.size(), 1) << m_prompts.texts().join(u'|').toStdString();
    EXPECT_EQ(m_prompts.messages[0].text, kTemplateOverwriteText);
    EXPECT_EQ(m_prompts.messages[0].buttons, PromptButtons::YesNo);
    EXPECT_TRUE(m_prompts.messages[0].detail.contains(QStringLiteral("Face 1 (Face1.wmf)")))
        << m_prompts.messages[0].detail.toStdString();
    EXPECT_FALSE(m_prompts.messages[0].detail.contains(QStringLiteral("Face2")));
    EXPECT_EQ(libraryBytes(), stored);

    // Yes: stored as shown, without a second message about the same face.
    m_prompts.answers = {PromptAnswer::Yes};
    EXPECT_TRUE(saveTemplate(m_library, QStringLiteral("Acme box"), faces, workFolder(), 100, m_prompts));
    // The count rises from one to two only through this question, with no separate warning about
    // the wmf face. The stored face 1 has no bytes, and face 2 keeps its name.
    EXPECT_EQ(m_prompts.messages.size(), 2);
    const std::optional<TemplateRecord> record = m_library.readRecord(0);
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->face(1).hasBytes);
    EXPECT_EQ(record->face(2).fileName, QStringLiteral("Face2.png"));

    // With every face storable the question has no detail.
    m_prompts.answers = {PromptAnswer::No};
    // The single red PNG face can be stored, so the overwrite question has an empty detail.
    EXPECT_FALSE(save(QStringLiteral("Acme box"), Qt::red));
    EXPECT_TRUE(m_prompts.messages.last().detail.isEmpty());
}
