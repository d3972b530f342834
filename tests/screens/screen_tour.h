#pragma once

#include "common/reference_server.h"
#include "widgets/widget_dialogs.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class AppFrame;
class ApiService;
class QAbstractButton;
class QWidget;

namespace screen_check {

// The real dialogs of the program, except that the file pickers answer from a script: a check
// that runs on its own cannot click through the platform's file dialogs.
class TourDialogs : public WidgetDialogs {
public:
    QStringList files;
    std::optional<QString> folder;
    std::optional<QString> savePath;
    std::optional<QString> pickedFile;

    QCoro::Task<QStringList> pickFiles(QString) override {
        const QStringList answer = files;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> pickFolder(QString) override {
        const std::optional<QString> answer = folder;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> askSavePath(QString, QString, QString, QString) override {
        const std::optional<QString> answer = savePath;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> saveBytes(QByteArray, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> pickFile(QString, QString) override {
        const std::optional<QString> answer = pickedFile;
        co_return answer;
    }
};

// The program as a user meets it: the application frame against a reference server of its own,
// reached through the sign-in screen, the drawer, the buttons and the dialogs they open.
class Tour {
public:
    static constexpr const char *kAdmin = "avery.admin@demo.halvora.test";
    static constexpr const char *kReader = "blake.reader@demo.halvora.test";

    Tour();
    ~Tour();

    // Starts the server and shows the program's window (at the sign-in screen). Empty on
    // success, else what went wrong.
    QString start(const QStringList &serverArguments = {});

    AppFrame &frame() { return *m_frame; }
    ApiService &api();
    ReferenceServer &server() { return *m_server; }
    TourDialogs &dialogs() { return m_dialogs; }
    QString folder() const { return m_dir.path(); }

    // Signs in on the sign-in screen as a user types it; true when the dashboard shows.
    bool signIn(const char *email);
    // The password the reference server gave a demo user.
    QString passwordOf(const char *email) const;

    // Moves the program through the drawer entry of this key ("myNOltsMenu") as a click does.
    bool useDrawer(const QString &key);
    // Clicks the shown button of this object name (inside `scope`, else anywhere).
    bool click(const QString &name, QWidget *scope = nullptr);
    // Types into a shown text field as a user does.
    bool type(const QString &name, const QString &text, QWidget *scope = nullptr);

    // A shown widget of this name in any shown window.
    template <typename T = QWidget> T *shown(const QString &name) {
        for (QWidget *widget : shownWidgets(name))
            if (auto *typed = qobject_cast<T *>(widget))
                return typed;
        return nullptr;
    }
    QList<QWidget *> shownWidgets(const QString &name) const;
    // The dialog window of this name now shown, or null.
    QWidget *dialog(const QString &name) const;
    // Waits for a condition, letting the program run; false when it did not come in time.
    static bool waitFor(const std::function<bool()> &condition, int milliseconds = 20000);
    // Lets posted events, layouts and deferred deletions run.
    static void settle();
    // Closes every dialog and pop-up over the window (their Cancel/No/Close answer).
    void closeDialogs();

    // A file with this content in the tour's folder; answers its path.
    QString writeFile(const QString &relative, const QByteArray &content);
    // A Nolt sealed and registered by the signed-in user through the job processor, shared with
    // the given users; answers the path of its file.
    QString sealNolt(const QString &title, const QStringList &files,
                     const QStringList &sharedWith = {}, bool upload = false);
    // Registers a Nolt record without a file; answers its id.
    QString registerNolt(const QString &title, const QStringList &sharedWith = {});
    // Adds generated events to a Nolt through the server's test route.
    bool addEvents(const QString &noltId, int count);

    // True the first time it is asked with this key: a step that must happen once per tour.
    bool once(const QString &key) {
        if (m_done.contains(key))
            return false;
        m_done.insert(key);
        return true;
    }

    // Texts that come from data the tour made (names, titles, addresses): they read the same in
    // every language.
    QStringList &dataTexts() { return m_dataTexts; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ReferenceServer> m_server;
    TourDialogs m_dialogs;
    std::unique_ptr<AppFrame> m_frame;
    QStringList m_dataTexts;
    QSet<QString> m_done;
};

// One state of one screen, as the check visits it.
struct Stop {
    Stop(QString screen, QString state, std::function<QString(Tour &)> reach,
         std::function<void(Tour &)> leave = {})
        : screen(std::move(screen))
        , state(std::move(state))
        , reach(std::move(reach))
        , leave(std::move(leave)) {}

    QString screen; // "Sign-in", "Creation wizard", ...
    QString state;  // "empty", "error shown", ...
    // Brings the program from the previous stop to this state; empty on success, else why not.
    std::function<QString(Tour &)> reach;
    // Takes the program back out of this state (closes what the state opened); may be empty.
    std::function<void(Tour &)> leave;
    QList<QSize> sizes = {QSize(800, 800), QSize(1280, 900)};
    // Keyboard rules for this state.
    bool firstFocusOnField = false; // a page: the first field has the focus
    QString escapeCloses; // a dialog, sheet or pop-up of this object name: Escape closes it
    QString safeDefault;  // a confirmation: this button is the default and has the focus
    // A dialog or pop-up, which a user cannot switch the language or theme under, is closed and
    // opened again (leave, then reach) for each language and theme; false where reaching it
    // cannot be repeated (the feedback request after a creation), which keeps it open.
    bool reopenable = true;
};

// The stops of each group, in the order they are visited.
QList<Stop> signInStops();
QList<Stop> homeStops();
QList<Stop> wizardStops();
QList<Stop> openStops();
QList<Stop> libraryStops();
QList<Stop> reportStops();
QList<Stop> userStops();

} // namespace screen_check
