// The creation state without a server: the pickers and their runs, names, steps, the output
// file and thumbnails that end late.
#include "api/api_service.h"
#include "api/in_memory_session_storage.h"
#include "common/await_task.h"
#include "common/memory_preference_store.h"
#include "common/scripted_dialogs.h"
#include "diagnostics/feedback_factory.h"
#include "documents/file_entry_builder.h"
#include "documents/thumbnail_service.h"
#include "platform/app_paths.h"
#include "providers/create_nolt_provider.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

using NameProblem = CreateNoltDataProvider::NameProblem;

// Runs the provider with an API that has an in-memory session and preferences and no server, and
// with scripted dialogs whose preset paths and answers the pickers receive.
class CreateNoltProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Documents points into the temporary folder, so the output picker's initial folder is
        // created there.
        AppPaths::setOverride(AppPaths::Kind::Documents, m_dir.filePath("documents"));
        // Counts changed signals and records whether any of them fired while loading, which is how
        // a test sees a loading state that ended before the awaited task returned.
        QObject::connect(&m_provider, &CreateNoltDataProvider::changed, [this] {
            ++m_changes;
            m_loadingSeen |= m_provider.isLoading();
        });
    }
    void TearDown() override { AppPaths::clearOverrides(); }

    QString write(const QString &relative, const QByteArray &content = "x") {
        const QString path = m_dir.filePath(relative);
        // Parent folders are created first so nested relative paths can be written.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QStringList names() const {
        QStringList out;
        for (const FileModel &file : m_provider.files())
            out << file.name;
        return out;
    }

    // Pumps the event loop in 10 ms slices for up to 10 seconds and returns whether the condition
    // finally holds, so a timeout shows up as false instead of a hang.
    static bool waitUntil(const std::function<bool()> &condition) {
        QDeadlineTimer deadline(10000);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return condition();
    }

    QTemporaryDir m_dir;
    InMemorySessionStorage m_session;
    MemoryPreferenceStore m_store;
    ApiService m_api{m_session, &m_store};
    FeedbackFactory m_feedback{m_api};
    ThumbnailService m_thumbnails;
    // Declared after the API, feedback factory and thumbnail service it is built from, so those
    // exist first and outlive it.
    CreateNoltDataProvider m_provider{m_api, m_feedback, m_thumbnails};
    ScriptedDialogs m_dialogs;
    int m_changes = 0;
    bool m_loadingSeen = false;
};

TEST_F(CreateNoltProviderTest, PickedFilesAndFoldersGetUniqueNamesAndFolderPaths) {
    const QString report = write("a/report.pdf");
    // The same path twice, and two files sharing a name from different folders: names are made
    // unique across the whole list.
    m_dialogs.files = {report, report, write("b/my.notes.txt"), write("c/my.notes.txt")};
    awaitTask(m_provider.pickFiles());
    // The second report.pdf becomes report(1).pdf and the second my.notes.txt becomes my(1).txt,
    // so the counter follows the part before the first dot and only the last extension is kept.
    EXPECT_EQ(names(), (QStringList{"report.pdf", "report(1).pdf", "my.notes.txt", "my(1).txt"}));
    EXPECT_TRUE(m_loadingSeen);
    EXPECT_FALSE(m_provider.isLoading());
    // The count of the finished run stays readable after loading ends: four paths were picked.
    EXPECT_EQ(m_provider.loadingCount(), 4);

    write("data/x/y.txt");
    write("data/top.txt");
    write("data/x/report.pdf");
    m_dialogs.folder = m_dir.filePath("data");
    awaitTask(m_provider.pickFolder());
    ASSERT_EQ(m_provider.files().size(), 7);
    const QList<FileModel> &files = m_provider.files();
    // Folder contents get paths relative to the picked folder, root files first, then /x with
    // report before y; report.pdf becomes report(2).pdf because names stay unique across every
    // folder of the list.
    EXPECT_EQ(files[4].folderPath, "/");
    EXPECT_EQ(files[4].name, "top.txt");
    EXPECT_EQ(files[5].folderPath, "/x");
    EXPECT_EQ(files[5].name, "report(2).pdf");
    EXPECT_EQ(files[6].folderPath, "/x");
    EXPECT_EQ(files[6].name, "y.txt");
    // getFinalName checks a name against the list as it stands: y.txt is taken, so the next free
    // name is y(1).txt.
    EXPECT_EQ(m_provider.getFinalName("y.txt", "txt"), "y(1).txt");
    EXPECT_FALSE(m_provider.isLoading());
}

TEST_F(CreateNoltProviderTest, CancelledAndFailedAddsLeaveTheListAsItWas) {
    m_dialogs.files = {write("keep.txt")};
    awaitTask(m_provider.pickFiles());
    ASSERT_EQ(names(), QStringList{"keep.txt"});

    // The folder dialog cancelled.
    m_dialogs.folder.reset();
    awaitTask(m_provider.pickFolder());
    EXPECT_EQ(names(), QStringList{"keep.txt"});
    EXPECT_FALSE(m_provider.isLoading());

    // A file that cannot be read among readable ones: the error reaches the caller and nothing
    // of the batch joins the list.
    m_dialogs.files = {write("fine.txt"), m_dir.filePath("gone.txt")};
    // gone.txt was never written, so reading it fails, and the readable fine.txt is not added
    // either.
    EXPECT_THROW(awaitTask(m_provider.pickFiles()), std::exception);
    EXPECT_EQ(names(), QStringList{"keep.txt"});
    EXPECT_FALSE(m_provider.isLoading());

    // A cancel while the folder is being listed (as soon as the listing has started).
    for (int i = 0; i < 200; ++i)
        write(QStringLiteral("many/f%1.txt").arg(i));
    m_dialogs.folder = m_dir.filePath("many");
    // cancelLoading runs from the first loadingCountChanged, inside the run; the finished task
    // then adds nothing.
    const auto cancel = QObject::connect(&m_provider, &CreateNoltDataProvider::loadingCountChanged,
                                         &m_provider, [this] { m_provider.cancelLoading(); });
    QCoro::Task<> running = m_provider.pickFolder();
    awaitTask(std::move(running));
    // Disconnected so later count changes in this test do not cancel again.
    QObject::disconnect(cancel);
    EXPECT_EQ(names(), QStringList{"keep.txt"});
    EXPECT_FALSE(m_provider.isLoading());
}

TEST_F(CreateNoltProviderTest, AddEndingAfterResetOrClearIsDropped) {
    m_dialogs.files = {write("late.txt")};
    // The task is started but not awaited, so resetForm runs while the add is in flight, and the
    // add's result must be discarded.
    QCoro::Task<> first = m_provider.pickFiles();
    m_provider.resetForm();
    awaitTask(std::move(first));
    EXPECT_TRUE(m_provider.files().isEmpty());
    EXPECT_FALSE(m_provider.isLoading());

    const QStringList dropped{write("dropped.txt")};
    QCoro::Task<> second = m_provider.addPaths(dropped);
    // clearFiles drops an in-flight addPaths the same way resetForm does.
    m_provider.clearFiles();
    awaitTask(std::move(second));
    EXPECT_TRUE(m_provider.files().isEmpty());
    EXPECT_FALSE(m_provider.isLoading());
}

TEST_F(CreateNoltProviderTest, ANameGivenWhileFilesAreAddedIsNotGivenTwice) {
    m_dialogs.files = {write("keep.txt")};
    awaitTask(m_provider.pickFiles());

    // The pool is held busy so that the add is still running when the card of "keep.txt" is
    // renamed to the name the file being added will have.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // With a single thread, held by a task blocked on the semaphore, the add's background work
    // waits in the queue until the release.
    pool->setMaxThreadCount(1);
    QSemaphore release;
    pool->start([&release] { release.acquire(); });
    QCoro::Task<> adding = m_provider.addPaths({write("later/new.txt")});
    // The rename takes new.txt while the add waits; notifyUpdates announces it.
    m_provider.files()[0].name = QStringLiteral("new.txt");
    m_provider.notifyUpdates();
    release.release();
    awaitTask(std::move(adding));
    // Restores the global pool's size for the tests that follow.
    pool->setMaxThreadCount(threads);
    // The added file gets new(1).txt: free names are chosen against the list as it is when the add
    // finishes, not when it started.
    EXPECT_EQ(names(), (QStringList{"new.txt", "new(1).txt"}));
}

TEST_F(CreateNoltProviderTest, NamesThatCannotBeUsedKeepTheContentStepInvalid) {
    // Step 1 is the files step and fails while the list is empty; step 0 is the form step and
    // fails until a validator is installed.
    EXPECT_FALSE(m_provider.isStepValid(1)); // no files
    EXPECT_FALSE(m_provider.isStepValid(0)); // no form installed
    EXPECT_FALSE(m_provider.arePreviousStepsValid(2));
    m_provider.setFormValidator([] { return true; });
    EXPECT_TRUE(m_provider.isStepValid(0));

    awaitTask(m_provider.addPaths({write("one.txt"), write("two.txt")}));
    // With a validator and two files, every step before 4 holds.
    EXPECT_TRUE(m_provider.arePreviousStepsValid(4));

    const struct {
        const char *name;
        NameProblem problem;
    } cases[] = {{"", NameProblem::empty},
                 {"   ", NameProblem::empty},
                 {"a/b", NameProblem::forbidden},
                 {"a\\b", NameProblem::forbidden},
                 {"..", NameProblem::forbidden},
                 {".", NameProblem::forbidden},
                 {"tab\there", NameProblem::forbidden},
                 {"two.txt", NameProblem::duplicate},
                 {"Two.txt", NameProblem::none},
                 {"..hidden", NameProblem::none}};
    for (const auto &c : cases) {
        m_provider.files()[0].name = QString::fromUtf8(c.name);
        EXPECT_EQ(m_provider.nameProblem(0), c.problem) << c.name;
        EXPECT_EQ(m_provider.isStepValid(1), c.problem == NameProblem::none) << c.name;
        // Each problem has a text, and only none has an empty one.
        EXPECT_EQ(CreateNoltDataProvider::nameProblemText(c.problem).isEmpty(),
                  c.problem == NameProblem::none);
    }
}

TEST_F(CreateNoltProviderTest, OutputFileAsksBeforeReplacingTheFileItAppendsTo) {
    // The title holds characters a file name may not contain; the proposed name drops them.
    m_provider.setTitle(QStringLiteral("a/b:c?"));
    m_dialogs.savePath = m_dir.filePath("out");
    awaitTask(m_provider.pickOutputFile());
    ASSERT_EQ(m_dialogs.saveQuestions.size(), 1);
    EXPECT_EQ(m_dialogs.saveQuestions[0].title, "Save NOLT File");
    EXPECT_EQ(m_dialogs.saveQuestions[0].proposedName, "abc.nolt");
    EXPECT_EQ(m_dialogs.saveQuestions[0].filter, "nolt");
    // The initial folder lies under the overridden Documents folder and exists once the dialog is
    // asked, so the picker creates it.
    EXPECT_EQ(m_dialogs.saveQuestions[0].initialFolder,
              m_dir.filePath("documents/Halvora Vantrel Ruzi"));
    EXPECT_TRUE(QFileInfo(m_dialogs.saveQuestions[0].initialFolder).isDir());
    // The dialog returned "out" without an extension, and the provider adds .nolt.
    EXPECT_EQ(m_provider.outputPath(), m_dir.filePath("out.nolt"));
    // No out.nolt existed yet, so no replace question was asked.
    EXPECT_TRUE(m_dialogs.questions.isEmpty()); // nothing to replace

    // "out.nolt" exists now: the user is asked, and No cancels.
    write("out.nolt", "precious");
    m_dialogs.confirmAnswer = false;
    const int before = m_changes;
    // The dialog was asked about "out", not out.nolt, so the provider asks its own question; No
    // clears the path and sends no changed signal.
    awaitTask(m_provider.pickOutputFile());
    EXPECT_EQ(m_dialogs.questions.size(), 1);
    EXPECT_EQ(m_provider.outputPath(), std::nullopt);
    EXPECT_EQ(m_changes, before);
    m_dialogs.confirmAnswer = true;
    awaitTask(m_provider.pickOutputFile());
    EXPECT_EQ(m_provider.outputPath(), m_dir.filePath("out.nolt"));

    // Any case of the extension counts; the dialog already asked about that name.
    m_dialogs.savePath = m_dir.filePath("CAPS.NOLT");
    awaitTask(m_provider.pickOutputFile());
    EXPECT_EQ(m_provider.outputPath(), m_dir.filePath("CAPS.NOLT"));
    // The count stays at two, the No and the Yes above.
    EXPECT_EQ(m_dialogs.questions.size(), 2);

    // Cancelled.
    m_dialogs.savePath.reset();
    awaitTask(m_provider.pickOutputFile());
    EXPECT_EQ(m_provider.outputPath(), std::nullopt);

    // resetForm keeps the chosen output path.
    m_dialogs.savePath = m_dir.filePath("kept.nolt");
    awaitTask(m_provider.pickOutputFile());
    m_provider.resetForm();
    EXPECT_EQ(m_provider.outputPath(), m_dir.filePath("kept.nolt"));
}

// Characters not allowed in file names are dropped and the ends trimmed; when nothing usable is
// left, or the rest would begin with a dot, NOLT is used, and .nolt is appended in every case.
TEST(CreateNoltProposedName, TitlesBecomePlainVisibleNames) {
    const struct {
        const char *title;
        const char *name;
    } cases[] = {{"a/b:c?", "abc.nolt"},   {"  Report 2024 ", "Report 2024.nolt"},
                 {"", "NOLT.nolt"},        {" / \\ * ", "NOLT.nolt"},
                 {".hidden", "NOLT.nolt"}, {"<>:\"|?*", "NOLT.nolt"}};
    for (const auto &c : cases)
        EXPECT_EQ(CreateNoltDataProvider::proposedOutputName(QString::fromUtf8(c.title)),
                  QString::fromUtf8(c.name))
            << c.title;
}

TEST_F(CreateNoltProviderTest, ThumbnailsReachTheirFileOrAreDroppedWhenItIsGone) {
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = m_dir.filePath("wide.png");
    ASSERT_TRUE(picture.save(png));
    // Three hundred repeated bytes under a .png name cannot be decoded, so this file's thumbnail
    // fails.
    const QString garbage = write("broken.png", QByteArray(300, '\x5a'));
    awaitTask(m_provider.addPaths({png, garbage, write("notes.txt")}));
    // A copy taken now; the records later handed to setFileThumbnail come from it, not from the
    // live list.
    const QList<FileModel> files = m_provider.files();

    for (const FileModel &file : files)
        m_provider.setFileThumbnail(file);
    // Still pending right after the call: generation finishes later, off the caller's path.
    EXPECT_EQ(m_provider.files()[0].thumbnailStatus, ThumbnailStatus::pending);
    ASSERT_TRUE(waitUntil([&] {
        for (const FileModel &file : m_provider.files())
            if (file.thumbnailStatus == ThumbnailStatus::pending)
                return false;
        return true;
    }));
    EXPECT_EQ(m_provider.files()[0].thumbnailStatus, ThumbnailStatus::generated);
    // 1000x500 is fitted into a 128-pixel box keeping its aspect, giving 128x64; the text file
    // gets a generic 128x128 image.
    EXPECT_EQ(m_provider.files()[0].thumbnail.size(), QSize(128, 64));
    EXPECT_EQ(m_provider.files()[1].thumbnailStatus, ThumbnailStatus::failed);
    EXPECT_EQ(m_provider.files()[2].thumbnailStatus, ThumbnailStatus::generated);
    EXPECT_EQ(m_provider.files()[2].thumbnail.size(), QSize(128, 128));

    // Removed, cleared or moved while generating: the result finds its own record or nothing.
    for (FileModel &file : m_provider.files()) {
        file.thumbnailStatus = ThumbnailStatus::none;
        file.thumbnail = QImage();
    }
    // Copies from before the changes: the png's record is then removed and notes.txt moved to the
    // front, so results cannot be matched by index.
    m_provider.setFileThumbnail(files[0]);
    m_provider.setFileThumbnail(files[2]);
    m_provider.files().removeAt(0);                        // the image goes
    const FileModel moved = m_provider.files().takeLast(); // the list moves
    m_provider.files().prepend(moved);
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitUntil(
        [&] { return m_provider.files()[0].thumbnailStatus != ThumbnailStatus::pending; }));
    // Extra event passes give a late png result time to arrive; it must not land on either
    // remaining record.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(m_provider.files().size(), 2);
    EXPECT_EQ(m_provider.files()[0].name, "notes.txt");
    EXPECT_EQ(m_provider.files()[0].thumbnailStatus, ThumbnailStatus::generated);
    EXPECT_EQ(m_provider.files()[1].name, "broken.png");
    // broken.png was not asked for this time and stays untouched.
    EXPECT_EQ(m_provider.files()[1].thumbnailStatus, ThumbnailStatus::none);
    EXPECT_FALSE(m_provider.files()[1].hasThumbnail());

    m_provider.setFileThumbnail(m_provider.files()[0]);
    // Cleared while generating: the result finds no record and adds none.
    m_provider.clearFiles();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(m_provider.files().isEmpty());
}

} // namespace
