#pragma once

#include "models/file_model.h"
#include "models/get_nolt_license_dto.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <exception>

class AppRouter;
class FileCardList;
class NoltFilesPanel;
class OpenNoltProvider;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

// The Open-NOLT screen: the opened Nolt's information and licences to sign, then the list of
// its contained files. Everything it shows comes from the open state, which it follows; it starts
// the opening once, after its first frame (a path that came with the move to this screen, the
// one already waiting, or the file dialog), and resets the open state when it goes away, after
// an opening error and on "Cancel". A screen that replaces another one of its kind resets the
// open state before it opens anything.
class OpenNoltContent : public QWidget {
    Q_OBJECT
public:
    explicit OpenNoltContent(AppRouter &router, QWidget *parent = nullptr);
    ~OpenNoltContent() override;

    // The screen now on display, if any.
    static OpenNoltContent *shown();

    // Opens the open state's path (or lets the user pick one) and shows the outcome: an error in
    // the error dialog, nothing chosen by a move to the dashboard.
    QCoro::Task<> loadNoltFile();
    // Opens a Nolt handed over by another launch while this screen is on display: on the screen,
    // which reports its errors, or on the open state alone when no screen is shown.
    static QCoro::Task<> loadHandedOver(OpenNoltProvider *openState);
    // Shows an opening error: logged, the error dialog, then the open state reset.
    QCoro::Task<> handleOpenFileError(std::exception_ptr error, QString stackTrace);

    bool isBusy() const { return m_isBusy; }
    void setBusy(bool busy);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void start();
    void leave();
    void redraw();
    void showLoading();
    void updateProgress();
    void showLicences();
    void showContents();

    QCoro::Task<> viewLicense(GetNoltLicenseDto licence);
    // Runs an action (signing, fetching the files) under the busy overlay, which goes however
    // it ends; its error goes on to the caller.
    QCoro::Task<> whileBusy(QCoro::Task<> action);

    QPointer<AppRouter> m_router;
    OpenNoltProvider &m_provider;
    QPointer<OpenNoltProvider> m_providerAlive; // the registry may be cleared before a screen goes
    QLabel *m_title = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loadingPage = nullptr;
    QLabel *m_progressLabel = nullptr;
    QPushButton *m_cancelCheck = nullptr;
    QTimer *m_progressTimer = nullptr;
    QWidget *m_emptyPage = nullptr;
    QLabel *m_emptyText = nullptr;
    QPushButton *m_pickAgain = nullptr;
    QScrollArea *m_licencePage = nullptr;
    QWidget *m_contentsPage = nullptr;
    QVBoxLayout *m_contentsInfo = nullptr;
    QLabel *m_filesHeading = nullptr;
    NoltFilesPanel *m_files = nullptr;
    FileCardList *m_cards = nullptr; // the panel's cards
    QString m_contentsKey;           // the Nolt the contents view shows
    QWidget *m_overlay = nullptr;
    bool m_isBusy = false;
    bool m_left = false;
    bool m_checkCancelled = false;
    bool m_stayWhenNothingChosen = false;
};
