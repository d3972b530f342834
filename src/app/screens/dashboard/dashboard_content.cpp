/*
 * Draws the dashboard from the home-screen provider's user data and fills the recent list
 * asynchronously. redraw clears the column, raises m_generation and builds a greeting, a hidden
 * first-run panel, the recent area with a spinner and the recommended line. It then starts
 * loadRecent and offerCreation with that generation. Each task checks after its await that the
 * widget still exists and the generation is unchanged. A result from an older drawing is dropped.
 * Provider changes, language changes and removals of a recent entry all redraw.
 */
#include "screens/dashboard/dashboard_content.h"

#include "build_info.h"
#include "exceptions/halvora_exception.h"
#include "l10n/composed_texts.h"
#include "l10n/s.h"
#include "local/local_nolt_index.h"
#include "presentation/features_allowed_manager.h"
#include "providers/home_screen_provider.h"
#include "providers/open_nolt_provider.h"
#include "router/app_router.h"
#include "screens/dashboard/first_run_panel.h"
#include "screens/dashboard/recent_nolt_card.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"
#include "widgets/flow_layout.h"
#include "widgets/halvora_progress_indicator.h"
#include "widgets/layout_helpers.h"
#include "widgets/link_label.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The card width range is given both to the flow layout's columns and to each card.
constexpr int kCardMinWidth = 200;
constexpr int kCardMaxWidth = 400;

// A pointSize of zero or less keeps the label's default size.
QLabel *boldLabel(const QString &text, int pointSize, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    // Names come from the server or the user's files: shown as written, never read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    if (pointSize > 0) {
        font.setPointSize(pointSize);
    }
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The delegating constructor has already drawn once without a router. The router is only read when
// an action runs, so setting it afterwards is enough.
DashboardContent::DashboardContent(AppRouter &router, QWidget *parent)
    : DashboardContent(parent) {
    m_router = &router;
}

DashboardContent::DashboardContent(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardContent"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("dashboardScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("dashboardBody"));
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(16);
    scroll->setWidget(body);
    outer->addWidget(scroll);

    // Any change of the provider's data rebuilds the whole page.
    connect(&ServiceRegistry::instance().get<HomeScreenProvider>(), &HomeScreenProvider::changed,
            this, &DashboardContent::redraw);
    redraw();
}

QString DashboardContent::lastAccessedText(const QDateTime &time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void DashboardContent::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        redraw();
    } else if (event->type() == QEvent::PaletteChange) {
        // Only the recommended line depends on the palette, through its link colour. A palette
        // change redraws just that line, not the page.
        renderRecommended();
    }
    QWidget::changeEvent(event);
}

void DashboardContent::redraw() {
    // Raising the generation before clearing makes tasks started by earlier drawings find a
    // mismatch and do nothing.
    ++m_generation;
    clearLayout(m_column);
    // These pointers are reset so no later call reaches widgets of the earlier drawing. The
    // pending and failed branches return before setting them again.
    m_recent = nullptr;
    m_firstRun = nullptr;
    m_recommended = nullptr;
    QWidget *body = m_column->parentWidget();

    const auto &userData = ServiceRegistry::instance().get<HomeScreenProvider>().userData();
    using State = PendingValue<UserData>::State;
    // While the user data is pending, only a spinner is shown; the recent tasks are not started.
    if (userData.state == State::Pending) {
        m_column->addWidget(new HalvoraProgressIndicator(50, body));
        m_column->addStretch();
        return;
    }
    // A missing value is treated like a failure, with a neutral message instead of an error text.
    if (userData.state == State::Failed || !userData.value) {
        auto *message = new QLabel(userData.state == State::Failed
                                       ? S::labelErrorWithText(userData.error.toString())
                                       : S::labelNoDataAvailable(),
                                   body);
        message->setObjectName(QStringLiteral("dashboardUserDataMessage"));
        message->setTextFormat(Qt::PlainText);
        message->setWordWrap(true);
        m_column->addWidget(message);
        m_column->addStretch();
        return;
    }

    auto *greeting = boldLabel(ComposedTexts::greeting(userData.value->displayName), 20, body);
    greeting->setObjectName(QStringLiteral("dashboardGreeting"));
    m_column->addWidget(greeting);

    // Shown once the recent list turns out empty.
    m_firstRun = new FirstRunPanel(body);
    m_firstRun->hide();
    connect(m_firstRun, &FirstRunPanel::openRequested, this, &DashboardContent::openPicker);
    connect(m_firstRun, &FirstRunPanel::createRequested, this, &DashboardContent::createNolt);
    m_column->addWidget(m_firstRun);

    auto *recentHeading = boldLabel(S::labelRecentlyOpened(), 16, body);
    recentHeading->setObjectName(QStringLiteral("recentlyOpenedHeading"));
    m_column->addWidget(recentHeading);

    m_recent = new QWidget(body);
    m_recent->setObjectName(QStringLiteral("recentNolts"));
    auto *recentLayout = new QVBoxLayout(m_recent);
    recentLayout->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_recent);

    auto *recommendedHeading = boldLabel(S::labelRecommended(), 16, body);
    recommendedHeading->setObjectName(QStringLiteral("recommendedHeading"));
    m_column->addWidget(recommendedHeading);

    auto *recommended = new QLabel(body);
    recommended->setObjectName(QStringLiteral("recommendedLine"));
    recommended->setTextFormat(Qt::RichText);
    LinkLabel::makeKeyboardReachable(recommended);
    recommended->setWordWrap(true);
    m_recommended = recommended;
    renderRecommended();
    // Any activated link opens the web application URL, whatever its href.
    connect(recommended, &QLabel::linkActivated, this, [this] {
        LinkLabel::openInBrowser(QUrl(QString::fromUtf8(halvora::build::kWebApplicationUrl)), this);
    });
    m_column->addWidget(recommended);
    m_column->addStretch();

    // The spinner stays in the recent area until loadRecent replaces it.
    showRecentMessage(new HalvoraProgressIndicator(50, m_recent));
    // Both tasks receive the generation current at this point.
    runGuarded(loadRecent(m_generation));
    runGuarded(offerCreation(m_generation));
}

QCoro::Task<> DashboardContent::offerCreation(int generation) {
    // The widget may be destroyed while the permission check is awaited; QPointer turns that into
    // a null check.
    QPointer<DashboardContent> self(this);
    const bool allowed =
        co_await ServiceRegistry::instance().get<FeaturesAllowedManager>().isFeatureAllowed(
            QStringLiteral("create_nolt"));
    // The panel is null after a failed or pending drawing, so the result is dropped then as well.
    if (self && generation == self->m_generation && self->m_firstRun)
        self->m_firstRun->setMayCreate(allowed);
}

void DashboardContent::openNolt(const QString &path) {
    if (m_router)
        m_router->go(QStringLiteral("/open-nolt"), path);
}

void DashboardContent::openPicker() {
    // No path waits: the Open-NOLT screen shows the file dialog.
    ServiceRegistry::instance().get<OpenNoltProvider>().setNoltFilePath(std::nullopt);
    if (m_router)
        m_router->go(QStringLiteral("/open-nolt"));
}

void DashboardContent::createNolt() {
    if (m_router)
        m_router->go(QStringLiteral("/create-nolt"));
}

// The path is taken by value so it stays valid in the coroutine frame after the suspension. The
// caller's reference belongs to a signal.
QCoro::Task<> DashboardContent::removeRecent(QString path) {
    QPointer<DashboardContent> self(this);
    co_await ServiceRegistry::instance().get<LocalNoltIndex>().removeNolt(path);
    // Redrawing runs loadRecent again, so the removed entry disappears.
    if (self)
        self->redraw();
}

void DashboardContent::renderRecommended() {
    // The line does not exist before a full drawing, nor after a pending or failed one.
    if (!m_recommended) {
        return;
    }
    // The link's blue follows the light or dark background.
    m_recommended->setText(S::labelLearnMore().toHtmlEscaped() + QStringLiteral(" - ") +
                           LinkLabel::anchor(S::labelClick(), QStringLiteral("explore"), this) +
                           QLatin1Char(' ') + S::labelExploreFurther().toHtmlEscaped());
}

QCoro::Task<> DashboardContent::loadRecent(int generation) {
    QPointer<DashboardContent> self(this);
    QList<LocalNoltModel> nolts;
    UserText failure;
    bool failed = false;
    // C++ does not allow co_await inside a catch handler. The error is kept here and handled after
    // the block.
    try {
        nolts = co_await ServiceRegistry::instance().get<LocalNoltIndex>().getTop5Nolts();
    } catch (const std::exception &) {
        failed = true;
        failure = userErrorText(std::current_exception());
    }
    // The widget may have gone, or a newer drawing may have replaced m_recent, while the index was
    // read.
    if (!self || generation != self->m_generation || !self->m_recent) {
        co_return; // a newer drawing has taken over
    }
    if (failed) {
        auto *error = new QLabel(S::labelErrorWithText(failure.toString()), self->m_recent);
        error->setObjectName(QStringLiteral("recentNoltsError"));
        error->setTextFormat(Qt::PlainText);
        error->setWordWrap(true);
        self->showRecentMessage(error);
    } else if (nolts.isEmpty()) {
        auto *none = new QLabel(S::labelNoRecentActivity(), self->m_recent);
        none->setObjectName(QStringLiteral("noRecentActivity"));
        self->showRecentMessage(none);
        if (self->m_firstRun)
            self->m_firstRun->show();
    } else {
        self->showRecent(nolts);
    }
}

void DashboardContent::showRecentMessage(QWidget *widget) {
    // Each message or grid replaces whatever the recent area showed before, such as the spinner.
    clearLayout(m_recent->layout());
    m_recent->layout()->addWidget(widget);
}

void DashboardContent::showRecent(const QList<LocalNoltModel> &nolts) {
    clearLayout(m_recent->layout());
    auto *grid = new QWidget(m_recent);
    grid->setObjectName(QStringLiteral("recentNoltsGrid"));
    // The flow layout uses 16 px spacing and places as many 200-400 px columns as the width
    // allows.
    auto *flow = new FlowLayout(grid, 16);
    flow->setColumnWidthRange(kCardMinWidth, kCardMaxWidth);
    for (const LocalNoltModel &nolt : nolts) {
        flow->addWidget(recentCard(nolt));
    }
    m_recent->layout()->addWidget(grid);
}

QWidget *DashboardContent::recentCard(const LocalNoltModel &nolt) {
    // A card is marked missing when its path is not an existing regular file at drawing time.
    auto *card = new RecentNoltCard(nolt, !QFileInfo(nolt.path).isFile());
    card->setMinimumWidth(kCardMinWidth);
    card->setMaximumWidth(kCardMaxWidth);
    connect(card, &RecentNoltCard::openRequested, this, &DashboardContent::openNolt);
    // Removal goes through the coroutine under runGuarded, so an error in the index stays
    // contained.
    connect(card, &RecentNoltCard::removeRequested, this,
            [this](const QString &path) { runGuarded(removeRecent(path)); });
    return card;
}
