// The file cards offscreen: what each caller's settings show, edits in place, deletion, sizes;
// and on a Nolt sealed through the job processor against the reference server, viewing and
// downloading its files.
#include "shell_fixture.h"

#include "api/api_service.h"
#include "api/challenge_helper.h"
#include "common/await_task.h"
#include "common/reference_server.h"
#include "common/scripted_dialogs.h"
#include "common/tiny_pdf.h"
#include "documents/file_entry_builder.h"
#include "format/crypto_service.h"
#include "jobs/async_processor.h"
#include "models/login_request.h"
#include "presentation/language_service.h"
#include "widgets/file_card_list.h"
#include "widgets/file_viewers.h"
#include "widgets/job_notice_board.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// Builds a record with a fixed folder path, 1536 bytes (shown as 1.5 KB, since 1536 / 1024 = 1.5)
// and a generated thumbnail; allowExtraction defaults to true.
FileModel record(const QString &name, const QString &mimeType, bool allowExtraction = true) {
    FileModel file;
    file.name = name;
    file.folderPath = QStringLiteral("/projects/2024/quarterly/reports");
    file.mimeType = mimeType;
    file.size = 1536;
    file.allowExtraction = allowExtraction;
    file.thumbnailStatus = ThumbnailStatus::generated;
    return file;
}

bool shown(FileCard *card, const char *name) {
    // A missing widget counts as not shown.
    auto *widget = card->findChild<QWidget *>(QString::fromLatin1(name));
    // isVisibleTo(card) answers whether the control would show, whether or not the card itself is
    // on screen.
    return widget && widget->isVisibleTo(card);
}

class FileCardListTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // A fixed size, so the number of cards that fit is the same on every run.
        m_list.resize(900, 800);
        // Counts onChanged calls, which the tests compare with the number of edits that should
        // announce themselves.
        m_list.onChanged = [this] {
            ++m_changes;
        };
    }

    FileCardList m_list;
    // Handed to the list by pointer; the list's edits and deletions change this list, which the
    // tests then read back.
    QList<FileModel> m_files;
    int m_changes = 0;
};

// One case per caller of the list, with the controls each caller's options must show on each card.
TEST_F(FileCardListTest, EachCallersSettingsShowTheirControls) {
    m_files = {record("photo.png", "image/png"), record("locked.docx", "application/msword", false),
               record("notes.txt", "text/plain")};
    // Only the png is public, so its summary card below shows "Everyone".
    m_files[0].isPublic = true;
    const struct {
        const char *caller;
        FileCardOptions options;
        // per control: shown on the png, the docx and the txt card
        std::vector<std::pair<const char *, std::array<bool, 3>>> controls;
    } cases[] = {
        {"content step",
         {.readOnly = false, .showOwnerOptions = true, .allowDelete = true},
         {{"fileNameField", {true, true, true}},
          {"fileWhoCanSee", {true, true, true}},
          {"filePermitDownload", {true, true, true}},
          {"fileGenerateThumbnail", {true, false, false}},
          {"fileDeleteButton", {true, true, true}},
          {"fileDownloadButton", {false, false, false}},
          {"fileViewButton", {false, false, false}}}},
        {"summary step",
         {.readOnly = true, .showOwnerOptions = true, .hideActions = true},
         {{"fileNameField", {false, false, false}},
          {"fileWhoCanSee", {false, false, false}},
          {"fileDeleteButton", {false, false, false}},
          {"fileDownloadButton", {false, false, false}},
          {"fileViewButton", {false, false, false}}}},
        {"opened Nolt, recipient",
         {.readOnly = true, .isOpenedNolt = true},
         {{"fileDownloadButton", {true, false, true}},
          {"fileViewButton", {true, false, true}},
          {"fileDeleteButton", {false, false, false}}}},
        {"opened Nolt, author",
         {.readOnly = true, .isOpenedNolt = true, .showOwnerOptions = true},
         {{"fileDownloadButton", {true, true, true}}, {"fileViewButton", {true, false, true}}}},
    };
    // The same list widget is reused: each case sets its options and then the same files again.
    for (const auto &c : cases) {
        m_list.setOptions(c.options);
        m_list.setFiles(&m_files);
        m_list.show();
        settle();
        const QList<FileCard *> cards = m_list.cards();
        ASSERT_EQ(cards.size(), 3) << c.caller;
        // Each table row gives one control and whether it is shown on the png, the docx and the
        // txt card, in that order.
        for (const auto &[control, expected] : c.controls)
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(shown(cards[i], control), expected[i])
                    << c.caller << ": " << control << " on card " << i;
    }
    // The summary's values as text: visibility, permission and the path's last 20 characters.
    m_list.setOptions({.readOnly = true, .showOwnerOptions = true, .hideActions = true});
    QStringList texts;
    for (QLabel *label : m_list.cards()[0]->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Everyone"));
    EXPECT_TRUE(texts.contains("Yes"));
    EXPECT_TRUE(texts.contains("1.5 KB"));
    EXPECT_TRUE(texts.contains("...24/quarterly/reports"));
}

TEST_F(FileCardListTest, NamesStayPlainTextAndEditsChangeOnlyTheirRecord) {
    m_files = {record("<b>bold</b>.txt", "text/plain"), record("second.txt", "text/plain"),
               record("third.txt", "text/plain")};
    m_list.setOptions({.readOnly = true, .showOwnerOptions = true, .hideActions = true});
    m_list.setFiles(&m_files);
    // Only labels with text are checked; the first card's name contains markup, which must show as
    // written.
    for (QLabel *label : m_list.cards()[0]->findChildren<QLabel *>())
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }

    m_list.setOptions({.readOnly = false, .showOwnerOptions = true, .allowDelete = true});
    // A name is taken when it equals either of the other two records' names. For index 1, (1 + 1)
    // % 3 = 2 and (1 + 2) % 3 = 0 are compared.
    m_list.nameError = [this](qsizetype index) {
        return m_files[index].name == m_files[(index + 1) % 3].name ||
                       m_files[index].name == m_files[(index + 2) % 3].name
                   ? QStringLiteral("taken")
                   : QString();
    };
    m_list.show();
    settle();
    auto *field = m_list.cards()[1]->findChild<QLineEdit *>("fileNameField");
    // Selecting all first makes the typed name replace the old one rather than extend it.
    field->selectAll();
    QTest::keyClicks(field, "third.txt");
    EXPECT_EQ(m_files[1].name, "third.txt");
    EXPECT_EQ(m_files[0].name, "<b>bold</b>.txt");
    EXPECT_EQ(m_files[2].name, "third.txt");
    EXPECT_EQ(m_changes, 0); // typing writes the record without onChanged
    // After the edit records 1 and 2 share a name, so both cards show the error and card 0 does
    // not.
    EXPECT_TRUE(shown(m_list.cards()[1], "fileNameError"));
    EXPECT_TRUE(shown(m_list.cards()[2], "fileNameError"));
    EXPECT_FALSE(shown(m_list.cards()[0], "fileNameError"));

    // Activated is emitted directly with index 1, which makes the record public.
    m_list.cards()[2]->findChild<QComboBox *>("fileWhoCanSee")->activated(1);
    // The file starts with downloads permitted, so one click turns allowExtraction off.
    m_list.cards()[2]->findChild<QCheckBox *>("filePermitDownload")->click();
    EXPECT_TRUE(m_files[2].isPublic);
    EXPECT_FALSE(m_files[2].allowExtraction);
    EXPECT_FALSE(m_files[1].isPublic);
    // Both edits announced themselves, one each.
    EXPECT_EQ(m_changes, 2);
}

TEST_F(FileCardListTest, DeleteByButtonOrKeyAndTheEmptyText) {
    m_files = {record("a.txt", "text/plain"), record("b.txt", "text/plain"),
               record("c.txt", "text/plain")};
    m_list.setOptions({.readOnly = false, .showOwnerOptions = true, .allowDelete = true});
    m_list.setFiles(&m_files);
    m_list.show();
    settle();
    // Deleting the middle card removes b.txt; the list shifts, so c.txt is now at index 1.
    m_list.cards()[1]->findChild<QToolButton *>("fileDeleteButton")->click();
    ASSERT_EQ(m_files.size(), 2);
    EXPECT_EQ(m_files[1].name, "c.txt");
    EXPECT_EQ(m_changes, 1);

    auto *combo = m_list.cards()[0]->findChild<QComboBox *>("fileWhoCanSee");
    combo->setFocus();
    // Delete on a focused control of a card removes that card's record, here a.txt.
    QTest::keyClick(combo, Qt::Key_Delete);
    ASSERT_EQ(m_files.size(), 1);
    EXPECT_EQ(m_files[0].name, "c.txt");
    // The name field keeps Delete for its text.
    auto *field = m_list.cards()[0]->findChild<QLineEdit *>("fileNameField");
    field->setFocus();
    // With the cursor at 0, Delete removes the first character of "c.txt", leaving ".txt", and no
    // record goes.
    field->setCursorPosition(0);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(m_files.size(), 1);
    EXPECT_EQ(m_files[0].name, ".txt");

    m_files.clear();
    // The records are emptied outside the list, so refresh is what makes it show the empty text.
    m_list.refresh();
    EXPECT_TRUE(m_list.findChild<QLabel *>("noFilesLabel")->isVisibleTo(&m_list));
    EXPECT_TRUE(m_list.cards().isEmpty());
}

TEST_F(FileCardListTest, OnlyCardsOnScreenExistAndThumbnailsAreAskedForAfterTheFrame) {
    // Far more records than fit, so only the cards on screen can be built.
    for (int i = 0; i < 5000; ++i)
        m_files.append(record(QStringLiteral("f%1.png").arg(i), "image/png"));
    for (FileModel &file : m_files)
        file.thumbnailStatus = ThumbnailStatus::none;
    QList<quint64> asked;
    m_list.onGenerateThumbnail = [&](const FileModel &file) {
        asked << file.entryId;
    };
    m_list.setOptions({.readOnly = false, .showOwnerOptions = true, .allowDelete = true});
    m_list.setFiles(&m_files);
    m_list.show();
    // Nothing may be asked for until events run after the cards are built.
    EXPECT_TRUE(asked.isEmpty()); // not while the cards are being built
    settle();
    EXPECT_LT(m_list.cards().size(), 40);
    // One request per built card, starting with the first record.
    EXPECT_EQ(asked.size(), m_list.cards().size());
    EXPECT_EQ(asked.first(), m_files[0].entryId);

    // The focused card scrolls off screen: its release moves the focus, and the list stays
    // consistent (each card once, in order, on its own record).
    m_list.cards()[0]->findChild<QLineEdit *>("fileNameField")->setFocus();
    settle();
    m_list.ensureVisible(4999);
    settle();
    const QList<FileCard *> cards = m_list.cards();
    // After scrolling to the end the last card belongs to the last record.
    EXPECT_EQ(cards.last()->index(), 4999);
    // Indices rise by exactly one from card to card, so no record appears twice or is skipped.
    for (qsizetype i = 1; i < cards.size(); ++i)
        EXPECT_EQ(cards[i]->index(), cards[i - 1]->index() + 1);
    EXPECT_LT(cards.size(), 40);
}

TEST_F(FileCardListTest, PreparedCardsAreBuiltInIdleTurnsAndShowingBuildsNoMore) {
    for (int i = 0; i < 5000; ++i)
        m_files.append(record(QStringLiteral("f%1.txt").arg(i), "text/plain"));
    m_list.setOptions({.readOnly = true, .showOwnerOptions = true});
    m_list.setFiles(&m_files);
    const auto built = [this] {
        // Counts every FileCard child, built whether or not it is shown.
        return m_list.findChildren<FileCard *>().size();
    };
    const qsizetype before = built();
    // Only schedules building; no card may appear before events run.
    m_list.prepareCards(QSize(900, 800));
    EXPECT_EQ(built(), before); // nothing at once
    QCoreApplication::processEvents();
    // A single turn of the event loop builds at most one card.
    EXPECT_LE(built(), before + 1); // one card a turn
    for (int turn = 0; turn < 200; ++turn)
        QCoreApplication::processEvents();
    const qsizetype prepared = built();
    EXPECT_GT(prepared, before + 1);
    // Building stops once the cards for the given size exist, well short of one per record.
    EXPECT_LT(prepared, 40);

    m_list.show();
    settle();
    EXPECT_FALSE(m_list.cards().isEmpty());
    // Showing reuses the prepared cards and builds none.
    EXPECT_EQ(built(), prepared);
}

// In a narrow view (the smallest window with the drawer open) every card of every caller keeps
// its labels whole in every language ("Elérési út:"), its values beside them cut at the start
// with the whole text in the tooltip, and the cards take fewer columns rather than overlap.
TEST_F(FileCardListTest, NarrowViewsKeepLabelsWholeAndCutValuesAtTheirStart) {
    const QString longName = QStringLiteral("A very long file name for the board meeting.txt");
    m_files = {record(longName, "text/plain"), record(QStringLiteral("chart.png"), "image/png")};
    // The recipient and the author of an opened Nolt, and the editable content step.
    const FileCardOptions callers[] = {
        {.readOnly = true, .isOpenedNolt = true},
        {.readOnly = true, .isOpenedNolt = true, .showOwnerOptions = true},
        {.readOnly = false, .showOwnerOptions = true, .allowDelete = true},
    };
    for (const QString &code : {QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("hu")}) {
        // Each language is applied and its texts settled before any caller is checked.
        ServiceRegistry::instance().get<LanguageService>().setLanguage(code);
        settle();
        for (const FileCardOptions &options : callers) {
            SCOPED_TRACE(code.toStdString() + (options.readOnly ? " read-only" : " editable"));
            m_list.setOptions(options);
            m_list.setFiles(&m_files);
            // 452 pixels wide, the narrow view the test's comment above describes.
            m_list.resize(452, 600);
            m_list.show();
            settle();
            const QList<FileCard *> cards = m_list.cards();
            ASSERT_EQ(cards.size(), 2);
            // Equal x positions mean the two cards stack in a single column.
            EXPECT_EQ(cards[0]->x(), cards[1]->x()); // one column
            for (FileCard *card : cards) {
                EXPECT_GE(card->width(), card->minimumSizeHint().width());
                auto *thumbnail = card->findChild<QWidget *>(QStringLiteral("fileThumbnail"));
                const QRect picture(thumbnail->mapTo(card, QPoint()), thumbnail->size());
                for (QLabel *label : card->findChildren<QLabel *>()) {
                    // Only visible labels ending in a colon, i.e. field labels, are checked;
                    // values are allowed to be cut.
                    if (!label->isVisibleTo(card) || !label->text().endsWith(QLatin1Char(':')))
                        continue;
                    SCOPED_TRACE(label->text().toStdString());
                    const QRect box(label->mapTo(card, QPoint()), label->size());
                    EXPECT_FALSE(box.intersects(picture));
                    // A wrapping label may be narrower than its one-line size hint, so only
                    // non-wrapping labels must have that width.
                    if (!label->wordWrap()) {
                        EXPECT_GE(label->width(), label->sizeHint().width());
                    }
                }
            }
            if (options.readOnly) {
                auto *name = cards[0]->findChild<QLabel *>(QStringLiteral("fileName"));
                ASSERT_NE(name, nullptr);
                // The cut keeps the end: "..." plus the last 20 characters of the long name.
                EXPECT_EQ(name->text(), QStringLiteral("...") + longName.right(20));
                EXPECT_EQ(name->toolTip(), longName);
            }
        }
    }
    // Back to English so texts in later tests read as expected.
    ServiceRegistry::instance().get<LanguageService>().setLanguage(QStringLiteral("en"));
}

// A name that looks like markup reads as written in its tooltip too.
TEST_F(FileCardListTest, TooltipsShowMarkupAsWritten) {
    const QString name = QStringLiteral("<b>Bold</b> and a rather long name of a file.txt");
    m_files = {record(name, "text/plain")};
    m_list.setOptions({.readOnly = true, .isOpenedNolt = true});
    m_list.setFiles(&m_files);
    m_list.resize(452, 600);
    m_list.show();
    settle();
    ASSERT_EQ(m_list.cards().size(), 1);
    auto *label = m_list.cards()[0]->findChild<QLabel *>(QStringLiteral("fileName"));
    ASSERT_NE(label, nullptr);
    // The tooltip holds the name HTML-escaped, so the markup shows as written instead of being
    // rendered.
    EXPECT_EQ(label->toolTip(), name.toHtmlEscaped());
}

TEST(FileCardListNames, DownloadNamesArePlainFileNames) {
    FileModel file;
    // The extension given to a name that cannot be kept, e.g. ".." becomes "file.txt".
    file.extension = QStringLiteral(".txt");
    const struct {
        const char *name;
        const char *proposed;
    } cases[] = {{"../x", "x"}, {"..", "file.txt"}, {"a:b*c.txt", "abc.txt"}, {"ok.txt", "ok.txt"}};
    for (const auto &c : cases) {
        file.name = QString::fromUtf8(c.name);
        EXPECT_EQ(FileCardList::proposedDownloadName(file), QString::fromUtf8(c.proposed));
    }
}

TEST(FileViewers, ImagesFitAndTextMustBeUtf8) {
    QImage big(4000, 1000, QImage::Format_RGB32);
    big.fill(Qt::gray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    big.save(&buffer, "PNG");
    // Scaled by the tighter side: 800 / 4000 = 0.2, so 1000 high becomes 200. A box larger than
    // the image leaves it at its own size.
    EXPECT_EQ(decodeImageToFit(png, QSize(800, 600)).size(), QSize(800, 200));
    EXPECT_EQ(decodeImageToFit(png, QSize(8000, 6000)).size(), QSize(4000, 1000));
    EXPECT_TRUE(decodeImageToFit("not an image", QSize(100, 100)).isNull());
    EXPECT_EQ(decodeUtf8Strictly("h\xc3\xa9llo"), QString::fromUtf8("h\xc3\xa9llo"));
    // Bytes that are not valid UTF-8 throw instead of being replaced.
    EXPECT_THROW(decodeUtf8Strictly("bad \xff\xfe bytes"), FormatError);
}

// ---- on a sealed Nolt ----------------------------------------------------------------------

constexpr const char *kAdmin = "avery.admin@demo.halvora.test";

class SealedNoltCards : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Each test gets its own server, started before any service is registered.
        m_server = std::make_unique<ReferenceServer>();
        const QString failure = m_server->start();
        // start() returns an error text, which is empty on success.
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        // Points the client at the server's certificate before the services are registered below.
        qputenv("HALVORA_CA_FILE", m_server->certificate().toUtf8());
        auto &registry = ServiceRegistry::instance();
        // Cleared so the services are registered afresh, with sessions from the scripted session.
        registry.clear();
        registerAppServices(registry, QString(), [this] { return new ScriptedSession(&m_script); });
        ApiService &api = registry.get<ApiService>();
        api.setServerUrl(m_server->url());
        QString password;
        // The password is taken from the server's own user list; it stays empty if the account is
        // not listed.
        for (const auto &user : m_server->users())
            if (user.email == QLatin1String(kAdmin))
                password = user.password;
        ChallengeHelper helper(api, registry.get<CryptoService>());
        // The challenge is resolved first because the login request carries it.
        const QString challenge = awaitTask(helper.requestAndResolveChallenge());
        awaitTask(api.login(LoginRequest{QString::fromLatin1(kAdmin), password, challenge}));
    }
    void TearDown() override {
        // The base fixture is torn down before the server goes, and the certificate variable is
        // removed last.
        ShellFixture::TearDown();
        m_server.reset();
        qunsetenv("HALVORA_CA_FILE");
    }

    QString write(const QString &name, const QByteArray &bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // An open failure is a non-fatal failure; the path is returned all the same.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Seals the inputs into a Nolt and answers its files as an opened Nolt lists them.
    QList<FileModel> seal(const QList<std::pair<QString, QByteArray>> &inputs) {
        auto &registry = ServiceRegistry::instance();
        ApiService &api = registry.get<ApiService>();
        auto &processor = registry.get<AsyncProcessor>();
        // The Nolt id is the organization id, a dot and a freshly created id.
        m_noltId = awaitTask(api.getOrgId()).value_or(QString()) + QLatin1Char('.') +
                   CryptoService().createId();
        m_noltPath = m_dir.filePath("sealed.nolt");
        QList<FileModel> files;
        for (const auto &[name, bytes] : inputs) {
            QList<FileModel> one;
            // Each input is added to its own list and then appended, so the files keep the order
            // of the inputs.
            FileEntryBuilder::addFile(one, write(name, bytes));
            files << one;
        }
        SealRequest request;
        request.label = QStringLiteral("NOLT - Create");
        request.noltId = m_noltId;
        request.noltName = QStringLiteral("Cards");
        request.files = files;
        request.outputFile = m_noltPath;
        awaitTask(processor.createNolt(request));
        // The seal runs as a job; events are pumped in 20 ms slices for up to 30 s until the last
        // job ends.
        QDeadlineTimer deadline(30000);
        while (!processor.jobs().last().isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(processor.jobs().last().state, JobState::completed);
        QList<FileModel> opened;
        // The files are rebuilt from the server's object list, as an opened Nolt shows them.
        for (const ObjectInfoDto &object : awaitTask(api.getNoltObjects(m_noltId))) {
            FileModel file = FileEntryBuilder::fileFromObject(object);
            file.localPath = object.path; // as the open state sets it
            opened << file;
        }
        return opened;
    }

    // Closes the viewer named `name` as soon as it shows, noting what it held.
    void closeWhenShown(const QString &name, QString *seen) {
        // Polls every 20 ms; parented to the frame, so it goes with the frame if it never fires.
        // It must be armed before the view call, because that call is awaited to its end and
        // closing the viewer is what ends it.
        auto *timer = new QTimer(&frame());
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [timer, name, seen] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() != name || !widget->isVisible())
                    continue;
                // Text, an image's size as "WxH" and a PDF's page count are recorded; when several
                // match, the later check overwrites the earlier.
                if (auto *text = widget->findChild<QPlainTextEdit *>())
                    *seen = text->toPlainText();
                if (auto *image = widget->findChild<QLabel *>("imageViewerImage"))
                    *seen = QStringLiteral("%1x%2")
                                .arg(image->pixmap().width())
                                .arg(image->pixmap().height());
                if (auto *pdf = widget->findChild<QPdfDocument *>())
                    *seen = QString::number(pdf->pageCount());
                if (auto *close = widget->findChild<QPushButton *>("viewerCloseButton"))
                    close->click();
                else if (auto *pdfClose = widget->findChild<QPushButton *>("pdfCloseButton"))
                    pdfClose->click();
                // Deleted after its first hit, so each call closes exactly one viewer.
                timer->deleteLater();
                return;
            }
        });
        timer->start();
    }

    std::unique_ptr<ReferenceServer> m_server;
    QString m_noltId, m_noltPath;
};

TEST_F(SealedNoltCards, ViewAndDownloadGiveTheExactContent) {
    QImage picture(300, 150, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The non-ASCII characters check that the text comes back intact as UTF-8; 50 lines make it
    // longer than a single line.
    const QByteArray text = QByteArray("Grüße aus dem Nolt\n").repeated(50);
    const QByteArray pdf = tinyPdf();
    const QList<std::pair<QString, QByteArray>> inputs{
        {"picture.png", png}, {"notes.txt", text}, {"paper.pdf", pdf}};
    QList<FileModel> files = seal(inputs);
    // One opened file per input; the indexes below assume the inputs' order.
    ASSERT_EQ(files.size(), inputs.size());

    frame();
    go(QStringLiteral("/dashboard"));
    FileCardList list;
    list.setOptions({.readOnly = true, .isOpenedNolt = true});
    list.setNolt(m_noltId, m_noltPath);
    QStringList busy;
    list.onBusy = [&busy](const FileModel &file, bool on) {
        busy << file.name + (on ? "+" : "-");
    };
    list.setFiles(&files);

    QString seen;
    closeWhenShown("imageViewer", &seen);
    awaitTask(list._viewInApp(files[0]));
    EXPECT_EQ(seen, "300x150");
    closeWhenShown("textViewer", &seen);
    awaitTask(list._viewInApp(files[1]));
    EXPECT_EQ(seen, QString::fromUtf8(text));
    // The PDF checks are skipped when tinyPdf returns no bytes.
    if (!pdf.isEmpty()) {
        closeWhenShown("pdfPreviewModal", &seen);
        awaitTask(list._viewInApp(files[2]));
        EXPECT_NE(seen.toInt(), 0);
    }
    // Each view marks its file busy ("+") and then free ("-"), one view after another.
    QStringList expected{"picture.png+", "picture.png-", "notes.txt+", "notes.txt-"};
    if (!pdf.isEmpty())
        expected << "paper.pdf+"
                 << "paper.pdf-";
    EXPECT_EQ(busy, expected);

    // Downloads: the exact bytes; the opened Nolt itself is refused as the target.
    ScriptedDialogs dialogs;
    // The first save target is the opened Nolt file itself, which must be refused with one OK
    // dialog and no job.
    dialogs.savePath = m_noltPath;
    awaitTask(list._downloadFile(files[1]));
    EXPECT_EQ(dialogs.okTexts.size(), 1);
    EXPECT_EQ(dialogs.saveQuestions.last().proposedName, "notes.txt");
    // The proposed name and a filter taken from its extension.
    EXPECT_EQ(dialogs.saveQuestions.last().filter, "txt");
    dialogs.savePath = m_dir.filePath("out.txt");
    auto &processor = ServiceRegistry::instance().get<AsyncProcessor>();
    // Remembered so the wait below can tell when the download's own job has appeared.
    const qsizetype jobsBefore = processor.jobs().size();
    awaitTask(list._downloadFile(files[1]));
    QDeadlineTimer deadline(30000);
    // Waits up to 30 s for a new job to appear and then finish.
    while ((processor.jobs().size() == jobsBefore || !processor.jobs().last().isFinished()) &&
           !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(processor.jobs().last().state, JobState::completed);
    QFile out(m_dir.filePath("out.txt"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), text);
    // Only the refusal above was a dialog: the start notice is not modal, and the completion
    // took its place.
    EXPECT_EQ(dialogs.okTexts.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Exactly one notice remains, the completion text, with its trailing space.
        return JobNoticeBoard::of(&frame())->texts() ==
               QStringList{"Task 'NOLT - Download - notes.txt' completed successfully! "};
    })) << JobNoticeBoard::of(&frame())->texts().join('|').toStdString();
}

} // namespace
