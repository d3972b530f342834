/*
 * Each test starts its own ReferenceServer and puts its certificate path in HALVORA_CA_FILE. Only
 * then is the service registry cleared and the app services registered again. The API service is
 * then pointed at the server's URL, and ScriptedDialogs is installed as the global dialog
 * instance. Tests call signIn before navigating, use open to wait for a page, and use cardOf and
 * actionNames to inspect its cards. TearDown undoes the setup in reverse: it detaches the dialogs,
 * tears down the shell, and stops the server last.
 */
#pragma once

// The library pages against the reference server: a fresh server per test, the client's
// services pointed at it, scripted dialogs, and helpers to sign in, open a library page and
// reach its cards. Shared by the library and report page tests.
#include "shell_fixture.h"

#include "api/challenge_helper.h"
#include "common/nolt_library_support.h"
#include "common/reference_server.h"
#include "platform/dialogs.h"
#include "widgets/nolt_card.h"
#include "widgets/nolt_card_list.h"

#include <QFile>
#include <QToolButton>

using namespace library_support;

namespace {

constexpr const char *kAdmin = "avery.admin@demo.halvora.test";
constexpr const char *kReader = "blake.reader@demo.halvora.test";

// Dialogs that answer as the test says and write down what they were asked.
class ScriptedDialogs : public Dialogs {
public:
    QStringList shown; // "title: text" of each notice
    // Replies for confirm, taken front to back; once the list is empty, every further confirm
    // answers false.
    QList<bool> answers;
    // Counts every confirm call, including those answered by the empty-list default.
    int questions = 0;
    // Handed back by every pickFile call; it stays nullopt unless a test sets it.
    std::optional<QString> pickedFile;
    QStringList previews; // "title | save name"

    QCoro::Task<> showOk(QString title, QString text, QString) override {
        shown << title + QStringLiteral(": ") + text;
        co_return;
    }
    QCoro::Task<bool> confirm(QString, QString, QString, QString) override {
        ++questions;
        co_return answers.isEmpty() ? false : answers.takeFirst();
    }
    // These three always report that nothing was chosen or saved.
    QCoro::Task<QStringList> pickFiles(QString) override { co_return QStringList(); }
    QCoro::Task<std::optional<QString>> pickFolder(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> saveBytes(QByteArray, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> pickFile(QString, QString extension) override {
        lastExtension = extension;
        co_return pickedFile;
    }
    QCoro::Task<> showPdfPreview(QByteArray bytes, QString title, QString saveName) override {
        previews << title + QStringLiteral(" | ") + saveName;
        previewBytes = bytes;
        co_return;
    }
    // Each pickFile and showPdfPreview call overwrites these, so they hold only the last request.
    QString lastExtension;
    QByteArray previewBytes;
};

class LibraryScreenTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        m_server = std::make_unique<ReferenceServer>();
        const QString failure = m_server->start(serverArguments());
        // A failed assertion returns from SetUp here, so the registry and dialogs are left as they
        // were; GoogleTest still runs TearDown.
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        qputenv("HALVORA_CA_FILE", m_server->certificate().toUtf8());
        auto &registry = ServiceRegistry::instance();
        // Clearing first keeps services built in an earlier test, against another server, from
        // surviving into this one.
        registry.clear();
        registerAppServices(registry, QString());
        api().setServerUrl(m_server->url());
        // The dialogs are a member, so the global instance must be reset in TearDown before the
        // fixture is destroyed.
        Dialogs::setInstance(&m_dialogs);
    }

    void TearDown() override {
        Dialogs::setInstance(nullptr);
        ShellFixture::TearDown();
        // The server is stopped only after the shell has been torn down.
        m_server.reset();
        qunsetenv("HALVORA_CA_FILE");
    }

    // Further options of the reference server.
    virtual QStringList serverArguments() const { return {}; }

    ApiService &api() { return ServiceRegistry::instance().get<ApiService>(); }

    void signIn(const char *email) {
        // The password is looked up among the server's users; for an unknown email it stays empty,
        // and the login is still sent.
        QString password;
        for (const auto &user : m_server->users())
            if (user.email == QLatin1String(email))
                password = user.password;
        ChallengeHelper helper(api(), ServiceRegistry::instance().get<CryptoService>());
        // The challenge is solved first because its result is part of the LoginRequest.
        const QString solved = awaitTask(helper.requestAndResolveChallenge());
        awaitTask(api().login(LoginRequest{QString::fromLatin1(email), password, solved}));
    }

    NoltCardList *cardList() { return find<NoltCardList>(QStringLiteral("noltCardList")); }

    // Goes to a library page and waits until its list and the cards' actions are drawn.
    void open(const QString &location, int cards) {
        go(location);
        // This polls for up to 15000 ms. It succeeds only when the list exists and holds exactly
        // the given number of records. Both its gate and index contexts must also be Ready, and
        // the busy indicator must be hidden.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                NoltCardList *list = cardList();
                return list && list->records().size() == cards &&
                       list->context().gate == NoltCardContext::State::Ready &&
                       list->context().index == NoltCardContext::State::Ready &&
                       !find<QWidget>(QStringLiteral("libraryBusy"))->isVisible();
            },
            15000));
        settle();
    }

    NoltCard *cardOf(const QString &noltId) {
        // This is a linear search by noltId over the drawn cards; it returns nullptr when none
        // matches.
        for (NoltCard *card : cardList()->cards())
            if (card->record().noltId == noltId)
                return card;
        return nullptr;
    }

    static QStringList actionNames(NoltCard *card) {
        QStringList names;
        for (QToolButton *button : card->actions())
            names << button->objectName();
        return names;
    }

    QString writeFile(const QString &name, const QByteArray &content) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // A Nolt whose file is stored in the object store.
    QString hostedNolt(const QString &name, const QStringList &sharedWith = {}) {
        // The content is the name repeated 300 times, so different names give different files and
        // digests.
        const QString path = writeFile(name + QStringLiteral(".nolt"), name.toUtf8().repeated(300));
        const Digests digests = digestsOf(path);
        // The Nolt is registered first, so its id can be passed to the upload together with the
        // SHA-1 digest.
        const QString id = registerNolt(api(), name, sharedWith, digests);
        const UploadUrlResponseDto link = awaitTask(api().getUploadLink());
        awaitTask(api().uploadNolt(path, id, digests.sha1, link));
        return id;
    }

    int requestsTo(const QString &path) {
        // The trailing space after the path keeps requests to longer paths that begin with it from
        // being counted.
        return int(m_server->takeLog().count(QStringLiteral("GET ") + path + QLatin1Char(' ')));
    }

    std::unique_ptr<ReferenceServer> m_server;
    ScriptedDialogs m_dialogs;
};

} // namespace
