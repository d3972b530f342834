#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class Navigator;

// Hands a second launch's arguments (the path of a Nolt to open) to the running instance.
//
// The second instance writes "instance_comm.json" ({"timestamp":…,"arguments":[…]}) and exits;
// the running instance polls the file every second, asks whether to open the path and hands it
// to the open state. The file lives in the user's private folder (the single-instance lock's,
// made owner-only), is owner-only itself, and every write is a new file renamed over the old
// one, so nothing another user plants or links there is read or written through.
//
// A message is taken for handling by renaming it away first: one written while another is being
// handled (the question can stay open long) waits in the file and is handled next, a newer one
// still replacing an older one that nobody took yet.
class InstanceCommunicationHelper : public QObject {
    Q_OBJECT
public:
    static constexpr const char *kFileName = "instance_comm.json";

    // What the running instance hands a path to: the open state's operations.
    struct OpenTarget {
        std::function<void(const QString &)> setNoltFilePath;
        std::function<bool()> isPickerOpened;
        std::function<QCoro::Task<>()> loadNoltFile;
    };

    // `folder`: the per-user folder of the communication file; empty means the single-instance
    // lock's folder.
    explicit InstanceCommunicationHelper(QString folder = {}, QObject *parent = nullptr);

    // Where the screens are, and who opens a path; either may be unset (then handling stops
    // before the question, as before the window exists).
    void setNavigator(Navigator *navigator) { m_navigator = navigator; }
    void setOpenTarget(OpenTarget target) { m_target = std::move(target); }
    // Called when a path is to be opened, to bring the window forward.
    void setRaiseWindow(std::function<void()> raise) { m_raise = std::move(raise); }

    QString filePath() const { return m_path; }
    bool isBusy() const { return m_busy; }

    void _initFile();
    // First instance: clears what an earlier run left and polls every second from now on.
    QCoro::Task<> listenForIncomingMessages();
    // Second instance: writes the arguments for the running instance, the first made absolute
    // against this process's working folder. False when the message could not be written.
    QCoro::Task<bool> sendArgsToOpenInstance(QStringList arguments);
    // One poll of the file (the timer's work; tests call it directly).
    QCoro::Task<> poll();
    QCoro::Task<> _handleReceivedArguments(QStringList arguments);

    // The polling interval, one second.
    static constexpr int kPollIntervalMs = 1000;

private:
    // The owner-only folder made and the file's path set; the file itself is left as it is.
    void prepareFolder();
    bool writeText(const QString &path, const QByteArray &text, QString *error) const;

    QString m_folder;
    QString m_path;
    QTimer m_timer;
    bool m_busy = false;
    bool m_polling = false;
    std::optional<QString> m_lastUndecodable; // logged once, not every second
    Navigator *m_navigator = nullptr;
    OpenTarget m_target;
    std::function<void()> m_raise;
};
