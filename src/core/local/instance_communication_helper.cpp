/*
 * Implements both sides of the file hand-over between launches. A second launch calls
 * sendArgsToOpenInstance, which writes one JSON message through QSaveFile. The first launch calls
 * listenForIncomingMessages, which resets the file to "{}" and starts a timer that runs poll on
 * each tick. poll renames a pending message away, parses it and passes the arguments to
 * _handleReceivedArguments, which asks the user and then hands the first argument to the open
 * target or navigates to the open screen. m_polling keeps ticks from overlapping while a poll
 * awaits, and m_busy stays set for the whole handling.
 */
#include "local/instance_communication_helper.h"

#include "diagnostics/platform_non_web.h"
#include "l10n/composed_texts.h"
#include "l10n/s.h"
#include "models/ordered_json.h"
#include "platform/dialogs.h"
#include "platform/navigator.h"
#include "platform/single_instance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <exception>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// This is the cleared content; poll treats it, or an empty file, as no message.
const QByteArray kNothingPending = QByteArrayLiteral("{}");

void log(const QString &text) {
    try {
        appendLogEntry(text);
    } catch (...) {
        // The hand-over goes on without its diagnostic line.
    }
}

// Turns a captured exception into text: what() for a std::exception, such as the runtime_errors
// poll throws, and a fixed phrase for anything else.
QString errorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Used only for the log; {"a", "b"} gives "[a, b]".
QString listText(const QStringList &items) {
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// A notice shown without waiting for it; its failure only reaches the log.
QCoro::Task<> showDetached(Dialogs *dialogs, QString title, QString text, QString button) {
    try {
        co_await dialogs->showOk(title, text, button);
    } catch (...) {
        log(QStringLiteral("Error reading communication file: ") +
            errorText(std::current_exception()));
    }
}

// Clears the busy mark however the handling ends.
struct BusyMark {
    // Sets the flag on construction and clears it on destruction, so every co_return in
    // _handleReceivedArguments after the mark is made clears m_busy.
    explicit BusyMark(bool &mark)
        : m_mark(mark) {
        m_mark = true;
    }
    ~BusyMark() { m_mark = false; }
    bool &m_mark;
};

} // namespace

InstanceCommunicationHelper::InstanceCommunicationHelper(QString folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder.isEmpty() ? SingleInstance::defaultFolder() : std::move(folder)) {
    m_timer.setInterval(kPollIntervalMs);
    // Each tick starts a new poll coroutine and lets it run detached with an empty continuation.
    // Overlapping ticks are turned away inside poll by m_polling, not here.
    connect(&m_timer, &QTimer::timeout, this, [this] { QCoro::connect(poll(), this, [] {}); });
}

void InstanceCommunicationHelper::prepareFolder() {
    QDir().mkpath(m_folder);
    // Only this user may list, plant or replace anything in the folder.
    QFile::setPermissions(m_folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_path = QDir(m_folder).filePath(QString::fromLatin1(kFileName));
}

// Writes "{}" only when the file is missing, so a message already waiting from another launch is
// not overwritten; sendArgsToOpenInstance calls this before writing its own message.
void InstanceCommunicationHelper::_initFile() {
    prepareFolder();
    if (!QFileInfo::exists(m_path)) {
        QString error;
        if (!writeText(m_path, kNothingPending, &error))
            log(QStringLiteral("Error reading communication file: ") + error);
    }
}

bool InstanceCommunicationHelper::writeText(const QString &path, const QByteArray &text,
                                            QString *error) const {
    // A new file renamed over the old one: a reader never sees half a message.
    QSaveFile file(path);
    // Any failing step skips commit, which QSaveFile needs in order to replace the target, so the
    // previous content stays in place and error receives the device's message.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnly) ||
        file.write(text) != text.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QCoro::Task<> InstanceCommunicationHelper::listenForIncomingMessages() {
    // Written once, already cleared: a file that appears only now tells whoever waits for it
    // (the install check) that no later clearing can overwrite a message written from now on.
    prepareFolder();
    QString error;
    if (!writeText(m_path, kNothingPending, &error))
        log(QStringLiteral("Error reading communication file: ") + error);
    // Polling starts only after the reset, so the first tick never sees what an earlier run left.
    m_timer.start();
    co_return;
}

QCoro::Task<bool> InstanceCommunicationHelper::sendArgsToOpenInstance(QStringList arguments) {
    _initFile();
    // The running instance has a working folder of its own: a relative path means this one's.
    if (!arguments.isEmpty() && !arguments.first().isEmpty())
        arguments.first() = QFileInfo(arguments.first()).absoluteFilePath();
    QJsonArray list;
    for (const QString &argument : arguments)
        list.append(argument);
    const QByteArray message =
        OrderedJsonObject()
            .add(QStringLiteral("timestamp"), QDateTime::currentMSecsSinceEpoch())
            .addRaw(QStringLiteral("arguments"), QJsonDocument(list).toJson(QJsonDocument::Compact))
            .toJson();
    QString error;
    // A false result tells the caller that nothing reached the running instance.
    if (!writeText(m_path, message, &error)) {
        log(QStringLiteral("Failed to write arguments to file: ") + error);
        co_return false;
    }
    log(QStringLiteral("Arguments written to file: ") + QString::fromUtf8(message));
    co_return true;
}

QCoro::Task<> InstanceCommunicationHelper::poll() {
    // Skips the tick while a question is open, while an earlier poll is still awaiting, or before
    // prepareFolder has set the path.
    if (m_busy || m_polling || m_path.isEmpty())
        co_return;
    QFile file(m_path);
    if (!file.exists())
        co_return;
    m_polling = true;
    try {
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const QByteArray peek = file.readAll().trimmed();
        file.close();
        // Reading before renaming leaves "{}" or an empty file where it is, so an idle channel is
        // not renamed every second.
        if (peek.isEmpty() || peek == kNothingPending) {
            m_polling = false;
            co_return;
        }
        // Taken by renaming it away: whatever a second instance writes from now on is a new
        // message, which waits in the file for the next poll instead of being cleared unread.
        const QString taken = m_path + QStringLiteral(".taken");
        // A leftover .taken file from an interrupted poll is removed first, because QFile::rename
        // fails when the target exists.
        QFile::remove(taken);
        if (!QFile::rename(m_path, taken))
            throw std::runtime_error(QStringLiteral("cannot take the message: %1")
                                         .arg(file.errorString())
                                         .toStdString());
        QFile takenFile(taken);
        const bool opened = takenFile.open(QIODevice::ReadOnly);
        const QByteArray text = opened ? takenFile.readAll() : QByteArray();
        takenFile.close();
        // The taken copy is removed whether or not it could be read, and the read error is thrown
        // only after that.
        QFile::remove(taken);
        if (!opened)
            throw std::runtime_error(takenFile.errorString().toStdString());

        QJsonParseError parseError{};
        const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject())
            throw std::runtime_error((parseError.error != QJsonParseError::NoError
                                          ? parseError.errorString()
                                          : QStringLiteral("not an object"))
                                         .toStdString());
        const QJsonObject message = document.object();
        QStringList arguments;
        // Non-string items become empty strings, and a missing or non-array "arguments" gives an
        // empty list.
        for (const QJsonValue &value : message.value(QStringLiteral("arguments")).toArray())
            arguments.append(value.toString());
        const QJsonValue timestamp = message.value(QStringLiteral("timestamp"));
        // A message with no arguments or without a numeric timestamp is dropped after the rename,
        // so it is not tried again.
        if (!arguments.isEmpty() && timestamp.isDouble()) {
            log(QStringLiteral("Received arguments from file: ") + listText(arguments) +
                QStringLiteral(" at ") + QString::number(timestamp.toInteger()));
            // Awaited while m_polling is still true, so later ticks return at once until the user
            // answers.
            co_await _handleReceivedArguments(arguments);
        }
    } catch (...) {
        log(QStringLiteral("Error reading communication file: ") +
            errorText(std::current_exception()));
    }
    // Reached both after success and after a caught error; the early return for an idle file
    // clears the flag on its own.
    m_polling = false;
}

QCoro::Task<> InstanceCommunicationHelper::_handleReceivedArguments(QStringList arguments) {
    if (arguments.isEmpty())
        co_return;
    BusyMark busy(m_busy);
    const QString path = arguments.first();
    log(QStringLiteral("Processing file path: ") + path);
    Dialogs *dialogs = Dialogs::instance();
    // Without a navigator or dialogs, the path is logged and dropped; poll has already taken the
    // message, so it does not come back.
    if (!m_navigator || !dialogs)
        co_return;
    const QString location = m_navigator->currentLocation();
    log(QStringLiteral("Current route: ") + location);
    // The window is raised before the question so that the dialog is shown where the user can see
    // it.
    if (m_raise)
        m_raise();
    const bool yes =
        co_await dialogs->confirm(S::labelconfirmDeleteTitle(), ComposedTexts::openNoltPrompt(path),
                                  S::labelYes(), S::labelNo());
    if (!yes) {
        log(QStringLiteral("User canceled opening file path: ") + path);
        co_return;
    }
    // On the login screen a confirmed path is neither stored nor opened.
    if (location == QLatin1String("/login"))
        co_return;
    log(QStringLiteral("Navigating to /open-nolt with file path: ") + path);
    // The path is stored before either branch, so the open state holds it even when navigation is
    // the only thing that follows.
    if (m_target.setNoltFilePath)
        m_target.setNoltFilePath(path);
    if (location == QLatin1String("/open-nolt") && m_target.loadNoltFile) {
        // The warning is shown without waiting, so an open picker does not hold up the load.
        if (m_target.isPickerOpened && m_target.isPickerOpened())
            QCoro::connect(
                showDetached(dialogs, S::labelWarning(), S::labelFilePickerOpened(), S::labelOk()),
                this, [] {});
        co_await m_target.loadNoltFile();
    } else {
        m_navigator->go(QStringLiteral("/open-nolt"));
    }
}
