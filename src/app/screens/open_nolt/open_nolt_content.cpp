/*
 * Drives the Open Nolt screen from the OpenNoltProvider's state. Each changed signal calls redraw,
 * which picks one of four stacked pages: loading, nothing open, licences to sign (step 1) or
 * contents (step 2). Only one instance counts as the shown screen. A new one makes the previous
 * one leave, and leaving resets the provider's form and stops listening to it. Opening begins
 * after the first frame, uses a path handed over by the router or asks for a file, and reports
 * failures in a dialog. Long actions run under a grey overlay that blocks the pages.
 */
#include "screens/open_nolt/open_nolt_content.h"

#include "diagnostics/platform_non_web.h"
#include "exceptions/file_corrupted_exception.h"
#include "exceptions/operation_cancelled.h"
#include "exceptions/server_mismatch_exception.h"
#include "exceptions/unreadable_nolt_exception.h"
#include "l10n/s.h"
#include "models/wire_date_time.h"
#include "platform/dialogs.h"
#include "providers/open_nolt_provider.h"
#include "router/app_router.h"
#include "screens/open_nolt/nolt_files_panel.h"
#include "screens/open_nolt/nolt_info_panel.h"
#include "screens/open_nolt/signing_license_table.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"
#include "widgets/file_card_list.h"
#include "widgets/halvora_progress_indicator.h"
#include "widgets/layout_helpers.h"
#include "widgets/license_viewer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The screen now on display; as a QPointer it becomes null when that widget is destroyed.
QPointer<OpenNoltContent> s_shown;

// How often the digest check's progress is polled while the loading page shows.
constexpr int kProgressIntervalMs = 100;

// The grey layer over the whole screen while an action runs, with the busy indicator.
class BusyOverlay : public QWidget {
public:
    explicit BusyOverlay(QWidget *parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("openNoltBusy"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new HalvoraProgressIndicator(50, this), 0, Qt::AlignCenter);
        // Starts hidden; setBusy sizes it, shows it and raises it.
        hide();
    }

protected:
    // Half-transparent grey over the whole area; the indicator child is drawn on top of it.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128, 128));
    }
};

QLabel *boldHeading(const QString &objectName, const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(14);
    label->setFont(font);
    return label;
}

QString byteCount(qint64 bytes) {
    // Groups digits as the current locale does, so 1234567 reads 1,234,567 in English.
    return QLocale().toString(bytes);
}

// The message an opening error is shown with: the kind's message and, for a file that is no
// (whole) Nolt, a line that says what is wrong with it.
QString openingErrorMessage(std::exception_ptr error) {
    // Rethrowing lets the catch clauses pick the first matching kind, and anything unmatched gets
    // the generic message. For example, an incomplete Nolt of 100 bytes where 4096 were expected
    // shows the corrupted-file message, then the incomplete line with both counts.
    try {
        std::rethrow_exception(error);
    } catch (const IncompleteNoltException &incomplete) {
        return S::labelFileCorrupted() + QLatin1Char('\n') +
               S::labelOpenErrorIncomplete(byteCount(incomplete.size()),
                                           byteCount(incomplete.expectedSize()));
    } catch (const UnreadableNoltException &unreadable) {
        QString cause;
        switch (unreadable.cause()) {
        case UnreadableNoltException::Cause::empty:
            cause = S::labelOpenErrorEmpty();
            break;
        case UnreadableNoltException::Cause::notANolt:
            cause = S::labelOpenErrorNotNolt();
            break;
        case UnreadableNoltException::Cause::incomplete:
            cause = S::labelOpenErrorIncomplete(byteCount(unreadable.size()),
                                                byteCount(unreadable.expectedSize()));
            break;
        }
        return S::labelErrorGeneric() + QLatin1Char('\n') + cause;
    } catch (const FileCorruptedException &) {
        return S::labelFileCorrupted();
    } catch (const ServerMismatchException &mismatch) {
        QString message = S::labelErrorNoltServerMismatch();
        // The server line is added only when the exception names a server.
        if (!mismatch.noltServer().isEmpty())
            message += QStringLiteral("\n\n") + S::labelNoltServerOf(mismatch.noltServer());
        return message;
    } catch (...) {
        return S::labelErrorGeneric();
    }
}

// Fetches the contained files and shows them, unless the Nolt was closed meanwhile.
QCoro::Task<> fetchAndShowFiles(OpenNoltProvider *provider) {
    // noltDetails is checked after the await because the Nolt may have been closed during the
    // fetch; step 2 then makes redraw show the contents.
    co_await provider->getObjectsAndDisplay();
    if (provider->noltDetails())
        provider->changeStep(2);
}

} // namespace

OpenNoltContent::OpenNoltContent(AppRouter &router, QWidget *parent)
    : QWidget(parent)
    , m_router(&router)
    , m_provider(ServiceRegistry::instance().get<OpenNoltProvider>())
    , m_providerAlive(&m_provider) {
    setObjectName(QStringLiteral("openNoltContent"));
    // The screen this one replaces has left before anything opens here.
    if (s_shown && s_shown != this)
        s_shown->leave();
    s_shown = this;

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    QHBoxLayout *bar = addAppBar(root, this);
    m_title = new QLabel(S::listItemOpenNolt(), this);
    m_title->setObjectName(QStringLiteral("openNoltTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    bar->addWidget(m_title);
    bar->addStretch();

    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack, 1);

    // Loading: the indicator, and while a digest is checked its share and a way to stop it.
    m_loadingPage = new QWidget(m_stack);
    m_loadingPage->setObjectName(QStringLiteral("openNoltLoading"));
    auto *loading = new QVBoxLayout(m_loadingPage);
    loading->addStretch();
    loading->addWidget(new HalvoraProgressIndicator(50, m_loadingPage), 0, Qt::AlignCenter);
    m_progressLabel = new QLabel(m_loadingPage);
    m_progressLabel->setObjectName(QStringLiteral("openNoltCheckProgress"));
    m_progressLabel->setAlignment(Qt::AlignCenter);
    loading->addWidget(m_progressLabel, 0, Qt::AlignCenter);
    m_cancelCheck = new QPushButton(S::labelCancel(), m_loadingPage);
    m_cancelCheck->setObjectName(QStringLiteral("openNoltCancelCheck"));
    loading->addWidget(m_cancelCheck, 0, Qt::AlignCenter);
    loading->addStretch();
    // The flag keeps loadNoltFile from treating the cancelled check's "nothing chosen" as a reason
    // to leave for the dashboard; the form reset here already shows the empty page.
    connect(m_cancelCheck, &QPushButton::clicked, this, [this] {
        m_checkCancelled = true;
        m_provider.resetForm(true);
    });
    // The timer runs only while the loading page shows; redraw stops it on every other page.
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(kProgressIntervalMs);
    connect(m_progressTimer, &QTimer::timeout, this, &OpenNoltContent::updateProgress);
    m_stack->addWidget(m_loadingPage);

    // Nothing open (a failed opening, "Cancel"): the way to pick a Nolt again.
    m_emptyPage = new QWidget(m_stack);
    m_emptyPage->setObjectName(QStringLiteral("openNoltEmpty"));
    auto *empty = new QVBoxLayout(m_emptyPage);
    empty->addStretch();
    m_emptyText = new QLabel(S::labelNoNoltOpen(), m_emptyPage);
    m_emptyText->setObjectName(QStringLiteral("openNoltEmptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    empty->addWidget(m_emptyText, 0, Qt::AlignCenter);
    m_pickAgain = new QPushButton(S::listItemOpenNolt(), m_emptyPage);
    m_pickAgain->setObjectName(QStringLiteral("openNoltPickAgain"));
    m_pickAgain->setProperty("variant", QStringLiteral("tonal"));
    empty->addWidget(m_pickAgain, 0, Qt::AlignCenter);
    empty->addStretch();
    connect(m_pickAgain, &QPushButton::clicked, this, [this] {
        // Cancelling this dialog stays here, by the button.
        m_stayWhenNothingChosen = true;
        // Clears any previous path before opening again.
        m_provider.setNoltFilePath(std::nullopt);
        runGuarded(loadNoltFile());
    });
    m_stack->addWidget(m_emptyPage);

    m_licencePage = new QScrollArea(m_stack);
    m_licencePage->setObjectName(QStringLiteral("licenseView"));
    m_licencePage->setWidgetResizable(true);
    m_licencePage->setFrameShape(QFrame::NoFrame);
    m_stack->addWidget(m_licencePage);

    // Contents: the information above the card list, which fills the rest.
    m_contentsPage = new QWidget(m_stack);
    m_contentsPage->setObjectName(QStringLiteral("openNoltContents"));
    auto *contents = new QVBoxLayout(m_contentsPage);
    contents->setContentsMargins(24, 24, 24, 0);
    contents->setSpacing(16);
    m_contentsInfo = new QVBoxLayout;
    m_contentsInfo->setContentsMargins(0, 0, 0, 0);
    contents->addLayout(m_contentsInfo);
    m_filesHeading = boldHeading(QStringLiteral("filesIncludedHeading"), S::labelFilesIncluded(),
                                 m_contentsPage);
    contents->addWidget(m_filesHeading);
    m_files = new NoltFilesPanel(m_contentsPage);
    m_cards = m_files->cards();
    OpenNoltProvider *provider = &m_provider;
    m_cards->onChanged = [] {
    };
    m_cards->onGenerateThumbnail = [provider](const FileModel &file) {
        provider->setFileThumbnail(file);
    };
    // The busy state of any card covers the whole screen; the file argument is ignored.
    m_cards->onBusy = [this](const FileModel &, bool busy) {
        setBusy(busy);
    };
    contents->addWidget(m_files, 1);
    m_stack->addWidget(m_contentsPage);

    m_overlay = new BusyOverlay(this);

    connect(&m_provider, &OpenNoltProvider::changed, this, &OpenNoltContent::redraw);
    // The first redraw shows whatever state the provider already holds.
    redraw();
    // After the first frame, so that the screen is on display when a dialog opens over it.
    QTimer::singleShot(0, this, &OpenNoltContent::start);
}

OpenNoltContent::~OpenNoltContent() {
    leave();
}

OpenNoltContent *OpenNoltContent::shown() {
    return s_shown;
}

void OpenNoltContent::leave() {
    // Runs only once, whether it is called by a newer screen or by the destructor.
    if (m_left)
        return;
    m_left = true;
    if (m_providerAlive) {
        // Disconnects before the reset, so nothing the provider announces from here on redraws
        // this screen.
        disconnect(m_providerAlive, nullptr, this, nullptr);
        m_providerAlive->resetForm(false);
    }
    if (s_shown == this)
        s_shown = nullptr;
}

void OpenNoltContent::start() {
    if (m_left)
        return;
    // A path that came with the move here (a card's open action, a dropped file).
    const QVariant extra = m_router ? m_router->currentExtra() : QVariant();
    // Only a non-empty string extra counts as a path; any other extra leaves the provider's path
    // as it is.
    if (extra.typeId() == QMetaType::QString && !extra.toString().isEmpty())
        m_provider.setNoltFilePath(extra.toString());
    runGuarded(loadNoltFile());
}

QCoro::Task<> OpenNoltContent::loadNoltFile() {
    QPointer<OpenNoltContent> self(this);
    OpenNoltProvider *provider = &m_provider;
    // Reset for each attempt, so a cancel from an earlier check does not carry over.
    m_checkCancelled = false;
    // chosen starts true so that a failure alone never counts as "nothing chosen".
    bool chosen = true;
    std::exception_ptr failure;
    QString trace;
    try {
        // The exception is captured together with its trace instead of being handled here, because
        // the handler may run only if the screen still exists after the await.
        chosen = co_await provider->loadNoltFile();
    } catch (...) {
        failure = std::current_exception();
        trace = currentStackTrace();
    }
    if (!self || self->m_left)
        co_return; // its leaving reset the open state; the opening changed nothing
    // The flag is read and cleared in one step, so only the attempt started by the pick-again
    // button stays here when the dialog is cancelled.
    const bool stay = std::exchange(self->m_stayWhenNothingChosen, false);
    if (failure) {
        QCoro::Task<> shownError = self->handleOpenFileError(failure, trace);
        co_await std::move(shownError);
        co_return;
    }
    // Nothing chosen and no cancelled check: after pick-again the form resets and the screen
    // stays; otherwise the program moves to the dashboard. After a cancelled check nothing happens
    // here.
    if (!chosen && !self->m_checkCancelled) {
        provider->setNoltFilePath(std::nullopt);
        if (stay) {
            provider->resetForm(true);
            co_return;
        }
        if (self->m_router)
            self->m_router->go(QStringLiteral("/dashboard"));
    }
}

QCoro::Task<> OpenNoltContent::loadHandedOver(OpenNoltProvider *openState) {
    // A handed-over file opens through the shown screen, so that screen's flags and error dialog
    // apply. With no screen shown, the provider opens it directly and any error goes to the
    // caller.
    if (OpenNoltContent *screen = shown()) {
        QCoro::Task<> onScreen = screen->loadNoltFile();
        co_await std::move(onScreen);
    } else {
        co_await openState->loadNoltFile();
    }
}

QCoro::Task<> OpenNoltContent::handleOpenFileError(std::exception_ptr error, QString stackTrace) {
    // A cancellation gets neither a log entry nor a dialog.
    if (isCancellation(error))
        co_return; // the user stopped it; nothing to tell
    QPointer<OpenNoltContent> self(this);
    const QString message = openingErrorMessage(error);
    const QString text = errorText(error);
    try {
        co_await logException(message, text, stackTrace);
    } catch (...) {
        // A log that cannot be written does not keep the message from the user.
    }
    if (!self)
        co_return;
    // Without a dialog service the message is only logged, but the form is still reset.
    if (Dialogs *dialogs = Dialogs::instance()) {
        const QString title = S::labelError();
        const QString ok = S::labelOk();
        co_await dialogs->showOk(title, message, ok);
    }
    // The screen may have left while the dialog was open; its leave already reset the form, so the
    // reset here is skipped.
    if (!self || self->m_left)
        co_return;
    self->m_provider.resetForm(true);
}

void OpenNoltContent::setBusy(bool busy) {
    m_isBusy = busy;
    // The geometry is renewed here as well as in resizeEvent, so the overlay always matches the
    // current size.
    m_overlay->setGeometry(rect());
    m_overlay->setVisible(busy);
    if (busy)
        m_overlay->raise();
    // Nothing underneath takes a click or a key while the overlay is up.
    m_stack->setEnabled(!busy);
}

void OpenNoltContent::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
}

void OpenNoltContent::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        m_title->setText(S::listItemOpenNolt());
        m_cancelCheck->setText(S::labelCancel());
        m_emptyText->setText(S::labelNoNoltOpen());
        m_pickAgain->setText(S::listItemOpenNolt());
        m_filesHeading->setText(S::labelFilesIncluded());
        // Clearing the key forces showContents to rebuild, so its information panel is made again
        // in the new language.
        m_contentsKey.clear();
        redraw();
    }
    QWidget::changeEvent(event);
}

void OpenNoltContent::redraw() {
    if (m_left)
        return;
    // Loading wins over the current step; on any other page the progress timer is stopped.
    if (m_provider.isLoading()) {
        showLoading();
        return;
    }
    m_progressTimer->stop();
    switch (m_provider.currentStep()) {
    case 1:
        showLicences();
        break;
    case 2:
        showContents();
        break;
    default:
        m_stack->setCurrentWidget(m_emptyPage);
        break;
    }
}

void OpenNoltContent::showLoading() {
    m_stack->setCurrentWidget(m_loadingPage);
    updateProgress();
    // Started only when idle, so repeated redraws while loading do not restart the interval.
    if (!m_progressTimer->isActive())
        m_progressTimer->start();
}

void OpenNoltContent::updateProgress() {
    // No value means no digest check is running, so the label and Cancel hide. A value of 0.427
    // shows as 42, cut off rather than rounded.
    const std::optional<double> progress = m_provider.checkProgress();
    m_progressLabel->setVisible(progress.has_value());
    m_cancelCheck->setVisible(progress.has_value());
    if (progress)
        m_progressLabel->setText(S::labelCheckingNolt(QString::number(int(*progress * 100))));
}

void OpenNoltContent::showLicences() {
    // The focused control by name, to give the focus back to its new copy.
    QWidget *focused = focusWidget();
    const QString focusName =
        focused && m_licencePage->isAncestorOf(focused) ? focused->objectName() : QString();
    // The row comes from a licenseId property on the focused control's parent, so after the
    // rebuild the same control in the same row gets the focus back.
    const QString focusRow = focused && focused->parentWidget()
                                 ? focused->parentWidget()->property("licenseId").toString()
                                 : QString();

    // The whole licence page is rebuilt on each step-1 redraw, so sign states and the Open button
    // follow the provider.
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    if (const auto &details = m_provider.noltDetails()) {
        column->addWidget(
            new NoltInfoPanel({details->name, details->description, details->createdBy,
                               m_provider.noltFilePath().value_or(QString()), true},
                              page));
    }
    column->addWidget(boldHeading(QStringLiteral("licensesHeading"), S::labelLicenses(), page));

    // Each action checks the QPointer, so a click that arrives after the screen is gone does
    // nothing.
    QPointer<OpenNoltContent> self(this);
    SigningLicenseTable::Actions actions;
    actions.view = [self](const GetNoltLicenseDto &licence) {
        if (self)
            runGuarded(self->viewLicense(licence));
    };
    OpenNoltProvider *provider = &m_provider;
    actions.sign = [self, provider](const GetNoltLicenseDto &licence) {
        if (self)
            runGuarded(self->whileBusy(provider->signLicense(licence)));
    };
    actions.signAll = [self, provider] {
        if (self)
            runGuarded(self->whileBusy(provider->signAllLicenses()));
    };
    column->addWidget(new SigningLicenseTable(m_provider.licenses(), std::move(actions), page));

    auto *buttons = new QWidget(page);
    buttons->setMaximumWidth(SigningLicenseTable::kMaxWidth);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 8, 0, 0);
    row->addStretch();
    auto *cancel = new QPushButton(S::labelCancel(), buttons);
    cancel->setObjectName(QStringLiteral("openNoltCancel"));
    cancel->setAutoDefault(true);
    auto *open = new QPushButton(S::listItemOpenNolt(), buttons);
    open->setObjectName(QStringLiteral("openNoltOpenButton"));
    open->setProperty("variant", QStringLiteral("tonal"));
    open->setAutoDefault(true);
    // Open is enabled only once every licence is signed.
    open->setEnabled(m_provider.allLicensesSigned());
    row->addWidget(cancel);
    row->addWidget(open);
    row->addStretch();
    connect(cancel, &QPushButton::clicked, this, [this] { m_provider.resetForm(true); });
    connect(open, &QPushButton::clicked, this,
            [this, provider] { runGuarded(whileBusy(fetchAndShowFiles(provider))); });
    column->addWidget(buttons, 0, Qt::AlignHCenter);
    column->addStretch();

    // takeWidget detaches the old page, because setWidget would delete it at once. deleteLater
    // lets a button on that page finish the handler whose click caused this redraw.
    QWidget *old = m_licencePage->takeWidget();
    m_licencePage->setWidget(page);
    if (old)
        old->deleteLater();
    m_stack->setCurrentWidget(m_licencePage);

    if (!focusName.isEmpty()) {
        // Matches by object name and, when a row is known, by row. For example, focus on the Sign
        // button of licence 12 returns to the Sign button in row 12, or to the next control in the
        // chain if that button is now disabled.
        for (QWidget *candidate : page->findChildren<QWidget *>(focusName)) {
            const QWidget *parent = candidate->parentWidget();
            if (focusRow.isEmpty() || (parent && parent->property("licenseId") == focusRow)) {
                // A Sign button that is now disabled hands the focus on.
                if (candidate->isEnabled())
                    candidate->setFocus();
                else
                    candidate->nextInFocusChain()->setFocus();
                break;
            }
        }
    }
}

void OpenNoltContent::showContents() {
    const auto &details = m_provider.noltDetails();
    // The key is the Nolt id and the path joined by "|"; without details the key is empty.
    const QString key =
        details ? details->noltId + QLatin1Char('|') + m_provider.noltFilePath().value_or(QString())
                : QString();
    // Only a new Nolt builds the view again: a thumbnail's announcement keeps the scrolling.
    if (m_stack->currentWidget() == m_contentsPage && key == m_contentsKey) {
        m_files->refresh();
        return;
    }
    m_contentsKey = key;
    clearLayout(m_contentsInfo);
    if (details) {
        m_contentsInfo->addWidget(
            new NoltInfoPanel({details->name, details->description, details->createdBy,
                               m_provider.noltFilePath().value_or(QString()), true},
                              m_contentsPage));
        // An author or owner may extract every file, including those that others may not extract.
        m_files->setNolt(details->noltId, m_provider.noltFilePath(), details->name,
                         m_provider.isAuthorOrOwner());
    }
    m_cards->setOptions({.readOnly = true,
                         .isOpenedNolt = true,
                         .showOwnerOptions = m_provider.isAuthorOrOwner(),
                         .allowDelete = false});
    // The panel keeps a pointer to the provider's list, so later refreshes show the list as it is
    // then.
    m_files->setFiles(&m_provider.files());
    m_stack->setCurrentWidget(m_contentsPage);
}

QCoro::Task<> OpenNoltContent::viewLicense(GetNoltLicenseDto licence) {
    QPointer<OpenNoltContent> self(this);
    // The overlay stays up while the licence viewer is open and comes down once the viewer closes.
    setBusy(true);
    std::optional<QDateTime> signedAt;
    if (licence.isSigned) {
        // An unparsable date shows no time at all.
        const QDateTime parsed = parseWireDateTime(licence.signatureDate);
        if (parsed.isValid())
            signedAt = parsed.toLocalTime();
    }
    auto *viewer = new LicenseViewer(window(), licence.license.title,
                                     QString::number(licence.license.revision), signedAt,
                                     licence.license.body);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->sizeToWindow(window(), false);
    QCoro::Task<int> closed = viewer->result();
    viewer->open();
    // Waits for the viewer to close; WA_DeleteOnClose frees it after that.
    co_await std::move(closed);
    if (self)
        self->setBusy(false);
}

// Raises the overlay for as long as the action runs and lowers it on success or on failure, then
// rethrows so the caller still sees the error.
QCoro::Task<> OpenNoltContent::whileBusy(QCoro::Task<> action) {
    QPointer<OpenNoltContent> self(this);
    setBusy(true);
    std::exception_ptr failure;
    try {
        co_await std::move(action);
    } catch (...) {
        failure = std::current_exception();
    }
    // The overlay is lowered before the captured error leaves, but only if the screen still
    // exists.
    if (self)
        self->setBusy(false);
    if (failure)
        std::rethrow_exception(failure);
}
