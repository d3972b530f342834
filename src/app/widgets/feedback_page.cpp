/*
 * Builds a scrollable feedback form (heading with icon, title, optional prompts, a row of
 * kStarCount checkable stars, a three-line comment box, optional Skip, and Submit) over a shared
 * FeedbackModel, with options whose callbacks supply texts and actions. retranslate sets the texts
 * and recolour the icons, and both run again on language and palette changes. readUser fills in
 * the user's name in the background. submit copies the rating, comment and session into the record
 * and sends it through ApiService, then shows a failure alert or closes the dialog and calls
 * afterSubmit; m_sending blocks a second submit or a skip meanwhile.
 */
#include "widgets/feedback_page.h"

#include "api/api_service.h"
#include "l10n/s.h"
#include "presentation/theme_service.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"
#include "theme/app_icons.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 20;
constexpr int kIconSize = 30;
constexpr int kStarSize = 36;
// A record whose flow equals this counts as a creation, which switches the heading text and the
// icon.
const QString kCreationFlow = QStringLiteral("CreateNolt");

// A pointSize of 0 or less keeps the inherited size; only bold is changed then.
QLabel *textLabel(QWidget *parent, const QString &name, int pointSize, bool bold) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // Names come from the server: shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(bold);
    if (pointSize > 0) {
        font.setPointSize(pointSize);
    }
    label->setFont(font);
    return label;
}

// Closes its dialog on a press anywhere else in the program, swallowing that press, so that
// a tap outside the alert only closes the alert.
class OutsidePressCloser : public QObject {
public:
    // Parented to the dialog, so it is deleted with it, and its destructor removes the
    // application-wide filter again.
    explicit OutsidePressCloser(QDialog *dialog)
        : QObject(dialog)
        , m_dialog(dialog) {
        qApp->installEventFilter(this);
    }
    ~OutsidePressCloser() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && m_dialog &&
            m_dialog->isVisible()) {
            auto *target = static_cast<QWidget *>(watched);
            // A press on any widget whose top-level window is not the alert rejects the alert and
            // is consumed, so it never reaches that widget; presses inside the alert pass on.
            if (target->window() != m_dialog) {
                m_dialog->reject();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QDialog> m_dialog;
};

// The alert of a failed submission: "Ok" or a press outside closes it; the form stays.
QCoro::Task<> showFailureAlert(QWidget *context) {
    auto *text = new QLabel(S::labelErrorGeneric());
    text->setObjectName(QStringLiteral("dialogContent"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto *alert = new HalvoraDialog(context, S::labelError(), text, true);
    alert->setObjectName(QStringLiteral("feedbackErrorDialog"));
    // Not modal, so that presses outside reach the closer.
    alert->setModal(false);
    auto *ok = new QPushButton(S::labelOk());
    ok->setObjectName(QStringLiteral("feedbackErrorOkButton"));
    ok->setProperty("variant", QStringLiteral("tonal"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, alert, &QDialog::accept);
    alert->addButton(ok);
    // Owned by the alert through its QObject parent, so nothing deletes it here.
    new OutsidePressCloser(alert);
    // The result task is taken before show so that it cannot miss the finished signal.
    auto finished = alert->result();
    alert->show();
    alert->raise();
    alert->activateWindow();
    ok->setFocus();
    co_await std::move(finished);
}

} // namespace

FeedbackPage::FeedbackPage(std::shared_ptr<FeedbackModel> record, FeedbackPageOptions options,
                           QWidget *parent)
    : QWidget(parent)
    , m_record(std::move(record))
    , m_options(std::move(options)) {
    setObjectName(QStringLiteral("feedbackPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("feedbackScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    // Has no parent until setWidget below hands it to the scroll area.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("feedbackBody"));
    // FeedbackDialog sizes itself from the same maximum width and margins, so the body and the
    // dialog agree.
    body->setMaximumWidth(kMaximumWidth + 2 * kMargin);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(0);

    auto *headingRow = new QHBoxLayout;
    headingRow->setSpacing(10);
    m_icon = new QLabel(body);
    m_icon->setObjectName(QStringLiteral("feedbackIcon"));
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_heading = textLabel(body, QStringLiteral("feedbackHeading"), 30, true);
    headingRow->addWidget(m_icon, 0, Qt::AlignVCenter);
    headingRow->addWidget(m_heading, 1);
    column->addLayout(headingRow);

    m_title = textLabel(body, QStringLiteral("feedbackTitle"), 18, true);
    column->addSpacing(kGap);
    column->addWidget(m_title);

    if (m_options.ratingPrompt) {
        m_ratingPrompt = textLabel(body, QStringLiteral("feedbackRatingPrompt"), 0, false);
        column->addSpacing(kGap);
        column->addWidget(m_ratingPrompt);
    }

    auto *starRow = new QHBoxLayout;
    starRow->setSpacing(4);
    for (int number = 1; number <= kStarCount; ++number) {
        auto *star = new QToolButton(body);
        star->setObjectName(QStringLiteral("feedbackStar%1").arg(number));
        star->setCheckable(true);
        star->setAutoRaise(true);
        star->setIconSize(QSize(kStarSize, kStarSize));
        star->setCursor(Qt::PointingHandCursor);
        // Each star sets the rating to its own number, 1 for the first up to kStarCount for the
        // last.
        connect(star, &QToolButton::clicked, this, [this, number] { setRating(number); });
        m_stars.append(star);
        starRow->addWidget(star);
    }
    starRow->addStretch();
    column->addSpacing(kGap);
    column->addLayout(starRow);

    if (m_options.commentPrompt) {
        m_commentPrompt = textLabel(body, QStringLiteral("feedbackCommentPrompt"), 0, false);
        column->addSpacing(kGap);
        column->addWidget(m_commentPrompt);
        column->addSpacing(5);
    } else {
        column->addSpacing(kGap);
    }
    m_comment = new QPlainTextEdit(body);
    m_comment->setObjectName(QStringLiteral("feedbackComment"));
    m_comment->setTabChangesFocus(true);
    const int lineHeight = m_comment->fontMetrics().lineSpacing();
    // Three lines plus frame and 8 pixels of padding above and below: with a line spacing of 17
    // and a frame of 1, that is 3*17 + 2*(1+8) = 69.
    m_comment->setFixedHeight(3 * lineHeight + 2 * (m_comment->frameWidth() + 8));
    if (m_commentPrompt) {
        m_commentPrompt->setBuddy(m_comment);
    }
    column->addWidget(m_comment);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(kGap);
    buttonRow->addStretch();
    if (m_options.showSkip) {
        m_skip = new QPushButton(body);
        m_skip->setObjectName(QStringLiteral("feedbackSkipButton"));
        // Not auto-default, so Enter does not press Skip just because it has focus.
        m_skip->setAutoDefault(false);
        connect(m_skip, &QPushButton::clicked, this, &FeedbackPage::skip);
        buttonRow->addWidget(m_skip);
    }
    m_submit = new QPushButton(body);
    m_submit->setObjectName(QStringLiteral("feedbackSubmitButton"));
    m_submit->setAutoDefault(false);
    connect(m_submit, &QPushButton::clicked, this, [this] { runGuarded(submit()); });
    buttonRow->addWidget(m_submit);
    column->addSpacing(kGap);
    column->addLayout(buttonRow);
    column->addSpacing(kGap);
    column->addStretch();

    scroll->setWidget(body);
    // Neither the viewport nor the body fills its background, so the dialog's own painted panel
    // shows through.
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    // Focus given to the page, as showFeedbackDialog does, moves to the first star.
    setFocusProxy(m_stars.first());

    retranslate();
    recolour();
    // The page goes in as a QPointer so that readUser can tell whether it was destroyed while
    // awaiting.
    runGuarded(readUser(this));
}

bool FeedbackPage::isCreation() const {
    return m_record && m_record->flow == kCreationFlow;
}

void FeedbackPage::setRating(int rating) {
    // Clamps to 0..kStarCount and checks the first m_rating stars: a rating of 3 checks indices 0,
    // 1 and 2 and unchecks the rest.
    m_rating = qBound(0, rating, kStarCount);
    for (int index = 0; index < m_stars.size(); ++index) {
        m_stars.at(index)->setChecked(index < m_rating);
    }
    recolour();
}

QCoro::Task<> FeedbackPage::readUser(QPointer<FeedbackPage> page) {
    ApiService &api = ServiceRegistry::instance().get<ApiService>();
    try {
        const std::optional<QString> userId = co_await api.getUserId();
        const std::optional<QString> first = co_await api.getUserName();
        const std::optional<QString> last = co_await api.getUserLastName();
        QString name;
        // Both names joined and trimmed when either is non-empty, else the user id: a first name
        // "X" with an empty last name gives "X ", trimmed to "X".
        if (first.value_or(QString()).size() > 0 || last.value_or(QString()).size() > 0) {
            name =
                (first.value_or(QString()) + QLatin1Char(' ') + last.value_or(QString())).trimmed();
        } else {
            name = userId.value_or(QString());
        }
        // Checked after each await, because the page may have been destroyed while it waited.
        if (!page) {
            co_return;
        }
        page->m_displayName = name;
        const std::optional<QString> sessionId = co_await api.getSessionId();
        if (!page) {
            co_return;
        }
        page->m_sessionId = sessionId;
    } catch (const std::exception &) {
        // Without a name the heading greets nobody in particular.
    }
    // Runs after a failure too, so the heading is always redrawn, with an empty name then.
    if (page) {
        page->retranslate();
    }
}

QCoro::Task<> FeedbackPage::submit() {
    // A second click while sending does nothing; setSending also disables the buttons.
    if (m_sending) {
        co_return;
    }
    // The page may be destroyed during the await below, so after it members are reached only
    // through self.
    QPointer<FeedbackPage> self(this);
    setSending(true);
    m_record->experience = m_rating;
    m_record->comment = m_comment->toPlainText();
    m_record->session = m_sessionId;
    // The copy is what gets sent, so changes to the shared record during the request do not affect
    // it.
    const FeedbackModel record = *m_record;
    ApiService &api = ServiceRegistry::instance().get<ApiService>();
    bool failed = false;
    try {
        co_await api.submitFeedback(record);
    } catch (const std::exception &) {
        failed = true;
    }
    if (!self) {
        // The form was left meanwhile: nothing more to show.
        co_return;
    }
    if (failed) {
        // Everything stays for another try; the buttons come back when the alert is closed.
        co_await showFailureAlert(self);
        if (self) {
            self->setSending(false);
        }
        co_return;
    }
    self->setSending(false);
    // The action may end the form (a change of location): it runs last.
    const std::function<void()> afterSubmit = self->m_options.afterSubmit;
    if (self->m_options.closesDialog) {
        // done(Accepted) closes the dialog and completes its result task.
        self->closeOwnDialog(true);
    }
    if (afterSubmit) {
        afterSubmit();
    }
}

void FeedbackPage::skip() {
    if (m_sending) {
        return;
    }
    QPointer<FeedbackPage> self(this);
    // Both are copied before onSkip runs, since the callback may destroy the page; self then tells
    // whether it did.
    const bool closesDialog = m_options.closesDialog;
    const std::function<void()> onSkip = m_options.onSkip;
    if (onSkip) {
        onSkip();
    }
    if (self && closesDialog) {
        self->closeOwnDialog(false);
    }
}

void FeedbackPage::closeOwnDialog(bool accepted) {
    // Only acts when the page's top-level window is a QDialog; in any other window it does
    // nothing.
    if (auto *dialog = qobject_cast<QDialog *>(window())) {
        dialog->done(accepted ? QDialog::Accepted : QDialog::Rejected);
    }
}

void FeedbackPage::setSending(bool sending) {
    m_sending = sending;
    m_submit->setEnabled(!sending);
    if (m_skip) {
        m_skip->setEnabled(!sending);
    }
}

void FeedbackPage::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    // Digits from 1 to kStarCount without Ctrl or Alt set the rating: Key_3 gives 3, checks three
    // stars and focuses m_stars[2]. Any other key goes to QWidget.
    if (key >= Qt::Key_1 && key < Qt::Key_1 + kStarCount &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const int number = key - Qt::Key_0;
        setRating(number);
        m_stars.at(number - 1)->setFocus(Qt::ShortcutFocusReason);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FeedbackPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        recolour();
    }
    QWidget::changeEvent(event);
}

void FeedbackPage::retranslate() {
    // A creation record shows a fixed heading; any other greets m_displayName, which stays empty
    // until readUser has finished.
    m_heading->setText(isCreation() ? S::listItemCreateNOLT()
                                    : S::labelHello() + QStringLiteral(", ") + m_displayName);
    // The options hold functions, not texts, so each call reads the current language.
    m_title->setText(m_options.title ? m_options.title() : QString());
    if (m_ratingPrompt) {
        // This label exists only when ratingPrompt was set at construction, so calling it here is
        // covered.
        m_ratingPrompt->setText(m_options.ratingPrompt());
    }
    if (m_commentPrompt) {
        m_commentPrompt->setText(m_options.commentPrompt());
    }
    for (int index = 0; index < m_stars.size(); ++index) {
        m_stars.at(index)->setAccessibleName(S::labelStarRating(index + 1));
        // The tooltip repeats the accessible name, so it follows the language too.
        m_stars.at(index)->setToolTip(m_stars.at(index)->accessibleName());
    }
    m_comment->setPlaceholderText(S::labelSayMore());
    // Falls back to the placeholder text when there is no prompt or the prompt is empty.
    m_comment->setAccessibleName(m_commentPrompt && !m_commentPrompt->text().isEmpty()
                                     ? m_commentPrompt->text()
                                     : S::labelSayMore());
    if (m_skip) {
        m_skip->setText(S::labelSkip());
    }
    m_submit->setText(S::labelSubmit());
}

void FeedbackPage::recolour() {
    // Dark mode comes from ThemeService for the heading icon and the filled stars, while the empty
    // stars use the palette's WindowText.
    const bool dark = ServiceRegistry::instance().get<ThemeService>().isDark();
    const QColor iconColour = dark ? QColor(Qt::white) : QColor(Qt::black);
    const QString iconName = isCreation() ? QStringLiteral("create") : QStringLiteral("feedback");
    m_icon->setPixmap(appIcon(iconName, iconColour, kIconSize).pixmap(kIconSize, kIconSize));
    const QColor filled = dark ? QColor(0xFF, 0xC1, 0x07) : QColor(0xE0, 0x9A, 0x00);
    const QColor outline = palette().color(QPalette::WindowText);
    for (int index = 0; index < m_stars.size(); ++index) {
        // Stars below m_rating are drawn filled: a rating of 2 fills indices 0 and 1 and outlines
        // the rest.
        const bool on = index < m_rating;
        m_stars.at(index)->setIcon(
            appIcon(on ? QStringLiteral("star") : QStringLiteral("star_outline"),
                    on ? filled : outline, kStarSize));
    }
}
