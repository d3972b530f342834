/*
 * Drives the running application through a scripted tour for screen checks: start points settings
 * and folders at a temporary directory, starts a reference server, registers the services against
 * it and opens the program's window, and the destructor resets all of that again. The helpers find
 * shown widgets by object name, click buttons, type into line edits, wait for conditions and close
 * dialogs, and each one runs settle afterwards so the next step sees the updated screen.
 * m_dataTexts collects texts the tour itself puts on screen (user emails, titles, server-written
 * event texts, the temporary path).
 */
#include "screen_tour.h"

#include "api/api_service.h"
#include "app_frame.h"
#include "common/await_task.h"
#include "common/nolt_library_support.h"
#include "documents/file_entry_builder.h"
#include "format/crypto_service.h"
#include "jobs/async_processor.h"
#include "jobs/seal_request.h"
#include "l10n/app_localization_delegate.h"
#include "platform/app_paths.h"
#include "platform/dialogs.h"
#include "platform/preferences.h"
#include "router/app_router.h"
#include "shell/app_services.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

namespace screen_check {

Tour::Tour() = default;

// The frame is destroyed and its deferred deletes run before the dialogs instance, the services,
// the language, the navigator root, the settings file and the path overrides are reset; the server
// is stopped only after the window that talks to it is gone.
Tour::~Tour() {
    closeDialogs();
    m_frame.reset();
    settle();
    Dialogs::setInstance(nullptr);
    ServiceRegistry::instance().clear();
    AppLocalizationDelegate::load(QStringLiteral("en"));
    NavigatorKey::setRoot(nullptr);
    Preferences::useSettingsFile(QString());
    AppPaths::clearOverrides();
    m_server.reset();
    qunsetenv("HALVORA_CA_FILE");
}

// Returns an empty string on success, otherwise a short reason; the settings file and path
// overrides are in place before the server starts and before any service or window is created.
QString Tour::start(const QStringList &serverArguments) {
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    Preferences::useSettingsFile(m_dir.filePath(QStringLiteral("prefs.ini")));
    AppPaths::setOverride(AppPaths::Kind::ApplicationSupport, m_dir.filePath("support"));
    AppPaths::setOverride(AppPaths::Kind::Documents, m_dir.filePath("documents"));
    // The map's tiles come from a closed port: the map draws its own basemap.
    qputenv("HALVORA_TILE_URL_LIGHT", "http://127.0.0.1:9/{z}/{x}/{y}.png");
    qputenv("HALVORA_TILE_URL_DARK", "http://127.0.0.1:9/{z}/{x}/{y}.png");
    m_server = std::make_unique<ReferenceServer>();
    const QString failure = m_server->start(serverArguments);
    if (!failure.isEmpty())
        return failure;
    // The server's certificate path is put in the environment before the services are registered
    // and the frame is built.
    qputenv("HALVORA_CA_FILE", m_server->certificate().toUtf8());
    auto &registry = ServiceRegistry::instance();
    // Cleared first so services from an earlier tour in the same process do not remain.
    registry.clear();
    registerAppServices(registry, QString());
    api().setServerUrl(m_server->url());
    Dialogs::setInstance(&m_dialogs);
    m_frame = std::make_unique<AppFrame>();
    m_frame->show();
    m_frame->activateWindow();
    // Lets the frame's first layout and start-up events run before any user data is added.
    settle();
    for (const auto &user : m_server->users())
        m_dataTexts << user.email;
    // The demo organisation's people and name, and the job titles the tour gives.
    m_dataTexts << QStringLiteral("Avery Admin") << QStringLiteral("Blake Reader")
                << QStringLiteral("Casey Reader") << QStringLiteral("Halvora Demo")
                << QStringLiteral("NOLT - Create") << QStringLiteral("NOLT - Upload NOLT")
                << m_dir.path();
    // What the server writes into the events it records, and the generated events' users.
    m_dataTexts << QStringLiteral("@example.org") << QStringLiteral("Generated event")
                << QStringLiteral("Registered ") << QStringLiteral("Owners set at registration")
                << QStringLiteral("Shared at registration") << QStringLiteral("Licences added")
                << QStringLiteral("Name or description changed")
                << QStringLiteral("Download link issued") << QStringLiteral("Download refused")
                << QStringLiteral("Licence change refused")
                << QStringLiteral("Sharing change refused")
                << QStringLiteral("New revision of licence") << QStringLiteral("Signature refused");
    // The demo organisation's licences.
    m_dataTexts << QStringLiteral("Terms of Use") << QStringLiteral("Confidentiality Agreement")
                << QStringLiteral("Export Control Notice") << QStringLiteral("Attribution")
                << QStringLiteral("You may open this Nolt")
                << QStringLiteral("The content of this Nolt")
                << QStringLiteral("This content may be") << QStringLiteral("Name the author");
    return {};
}

ApiService &Tour::api() {
    return ServiceRegistry::instance().get<ApiService>();
}

// Returns an empty string when no server user has that email; start must have succeeded, since
// m_server is dereferenced.
QString Tour::passwordOf(const char *email) const {
    for (const auto &user : m_server->users())
        if (user.email == QLatin1String(email))
            return user.password;
    return {};
}

// Gives up at the first missing field or missing or disabled button, then waits for both the
// dashboard route and its greeting widget to be shown.
bool Tour::signIn(const char *email) {
    if (!type(QStringLiteral("emailTextbox"), QString::fromLatin1(email)) ||
        !type(QStringLiteral("passwordTextbox"), passwordOf(email)) ||
        !click(QStringLiteral("buttonLogin")))
        return false;
    return waitFor([&] {
        return m_frame->router()->currentLocation() == QLatin1String("/dashboard") &&
               shown(QStringLiteral("dashboardGreeting"));
    });
}

// Includes visible top-level windows with that name and visible descendants of visible windows; a
// descendant's isVisible is false whenever an ancestor is hidden.
QList<QWidget *> Tour::shownWidgets(const QString &name) const {
    QList<QWidget *> found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (window->objectName() == name)
            found << window;
        for (QWidget *widget : window->findChildren<QWidget *>(name))
            if (widget->isVisible())
                found << widget;
    }
    return found;
}

// Looks only at top-level windows and returns the first visible one with that name, in
// topLevelWidgets order.
QWidget *Tour::dialog(const QString &name) const {
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == name)
            return window;
    return nullptr;
}

// Settles even after a timeout, so a failed wait still leaves no pending events for the next step.
bool Tour::waitFor(const std::function<bool()> &condition, int milliseconds) {
    const bool reached = QTest::qWaitFor(condition, milliseconds);
    settle();
    return reached;
}

void Tour::settle() {
    // Three rounds, since handling events can post further events and deleteLater calls, such as
    // those of a dialog that just closed.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Within a scope the last visible match in findChildren order wins; returns false without clicking
// when none is found or the button is disabled.
bool Tour::click(const QString &name, QWidget *scope) {
    QAbstractButton *button = nullptr;
    if (scope) {
        for (auto *candidate : scope->findChildren<QAbstractButton *>(name))
            if (candidate->isVisible())
                button = candidate;
    } else {
        button = shown<QAbstractButton>(name);
    }
    if (!button || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    settle();
    return true;
}

// selectAll makes the typed key clicks replace what the field held, rather than append to it.
bool Tour::type(const QString &name, const QString &text, QWidget *scope) {
    QLineEdit *field = nullptr;
    if (scope) {
        for (auto *candidate : scope->findChildren<QLineEdit *>(name))
            if (candidate->isVisible())
                field = candidate;
    } else {
        field = shown<QLineEdit>(name);
    }
    if (!field)
        return false;
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    settle();
    return true;
}

void Tour::closeDialogs() {
    // Closing one window can reveal or open another, so rounds repeat, at most ten, until a round
    // finds no visible window apart from the frame.
    for (int round = 0; round < 10; ++round) {
        bool closed = false;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window == m_frame.get() || !window->isVisible())
                continue;
            if (auto *dialog = qobject_cast<QDialog *>(window))
                dialog->reject();
            else
                window->close();
            closed = true;
        }
        settle();
        if (!closed)
            break;
    }
    // As a window manager does when a dialog closes: the program's window is active again.
    if (m_frame) {
        m_frame->activateWindow();
        QApplication::setActiveWindow(m_frame.get());
        settle();
    }
}

// Writes under files/ in the temporary folder, creating parent folders; the path is returned even
// if the file could not be opened.
QString Tour::writeFile(const QString &relative, const QByteArray &content) {
    const QString path = m_dir.filePath(QStringLiteral("files/") + relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

QString Tour::sealNolt(const QString &title, const QStringList &files,
                       const QStringList &sharedWith, bool upload) {
    auto &processor = ServiceRegistry::instance().get<AsyncProcessor>();
    // The id is the organisation id, or an empty string when none comes back, a dot, and a fresh
    // id.
    const QString noltId = awaitTask(api().getOrgId()).value_or(QString()) + QLatin1Char('.') +
                           CryptoService().createId();
    QList<FileModel> entries;
    for (const QString &file : files)
        FileEntryBuilder::addFile(entries, file);
    QString fileName = title;
    // Each character outside A-Z, a-z and 0-9 becomes an underscore, so "Q3 plan!" gives
    // "Q3_plan_.nolt".
    fileName.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    const QString output =
        m_dir.filePath(QStringLiteral("nolts/") + fileName + QStringLiteral(".nolt"));
    QDir().mkpath(QFileInfo(output).absolutePath());
    // The job count before the request, so only a job added by this call can satisfy the wait
    // below.
    const qsizetype before = processor.jobs().size();
    SealRequest request;
    request.label = QStringLiteral("NOLT - Create");
    request.noltId = noltId;
    request.noltName = title;
    request.description = QStringLiteral("About ") + title;
    request.files = entries;
    request.isNamePublic = true;
    request.isDescriptionPublic = true;
    request.outputFile = output;
    request.people = sharedWith;
    request.upload = upload;
    awaitTask(processor.createNolt(request));
    // Waits up to 60 seconds for the newest job to finish; the result of the wait is not checked
    // and the output path is returned either way.
    waitFor(
        [&] {
            const QList<AsyncJob> jobs = processor.jobs();
            return jobs.size() > before && jobs.last().isFinished();
        },
        60000);
    // The title and its generated description are shown later as data, not as program text.
    m_dataTexts << title << QStringLiteral("About ") + title;
    return output;
}

QString Tour::registerNolt(const QString &title, const QStringList &sharedWith) {
    // Recorded before registering, so the texts count as data even if registration fails.
    m_dataTexts << title << QStringLiteral("About ") + title;
    return library_support::registerNolt(api(), title, sharedWith);
}

bool Tour::addEvents(const QString &noltId, int count) {
    // Asks the server to generate count events for the nolt, with a fixed seed, so each call with
    // the same count and nolt asks for the same events.
    const QJsonObject body{{QStringLiteral("nolt_id"), noltId},
                           {QStringLiteral("generate"),
                            QJsonObject{{QStringLiteral("count"), count},
                                        {QStringLiteral("seed"), 7},
                                        {QStringLiteral("spread"), QStringLiteral("cities")}}}};
    const ApiResponse response = awaitTask(api()._sendRequest(
        QStringLiteral("POST"), QUrl(api().baseUrl() + QStringLiteral("/__events")),
        QJsonDocument(body).toJson(QJsonDocument::Compact)));
    // Only an HTTP 200 counts as success.
    return response.statusCode == 200;
}

} // namespace screen_check

namespace screen_check {

// A drawer entry is reached by clicking the shown button whose object name is the key.
bool Tour::useDrawer(const QString &key) {
    return click(key);
}

} // namespace screen_check
