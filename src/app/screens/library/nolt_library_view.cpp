/*
 * Builds the library page and keeps its cards in step with the holder (NoltLibraryProvider). The
 * constructor lays out a title bar, a grid with filter, order and count, and a stack that switches
 * between a busy indicator and a scroll area holding the card list, the error line and "Load
 * more". The holder's changed and recordReloaded signals reach takeChanges and takeReloadedRecord,
 * which pick between a whole rebuild and small edits by comparing the holder's list generation and
 * record count with m_shownGeneration and m_shownCount. The static coroutines report job
 * hand-overs and failures to the user, and routeThrough wires card actions to the router.
 */
#include "screens/library/nolt_library_view.h"

#include "api/api_service.h"
#include "screens/reports/event_detail_screen.h"
#include "screens/reports/map_screen.h"
#include "screens/reports/nolt_reports.h"
#include "shell/service_registry.h"
#include "widgets/job_notice_board.h"
#include "widgets/search_field.h"

#include "diagnostics/platform_non_web.h"
#include "exceptions/file_corrupted_exception.h"
#include "l10n/s.h"
#include "platform/dialogs.h"
#include "providers/create_nolt_provider.h"
#include "providers/nolt_library_provider.h"
#include "router/app_router.h"
#include "screens/create_nolt/create_nolt_content.h"
#include "shell/guarded_zone.h"
#include "theme/app_icons.h"
#include "widgets/halvora_progress_indicator.h"
#include "widgets/layout_helpers.h"
#include "widgets/nolt_card_list.h"
#include "widgets/rounded_combo_box.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// Pushes a page onto the router if the router still exists; otherwise the page has no owner yet
// and is deleted here.
QCoro::Task<> pushOn(QPointer<AppRouter> router, QWidget *page, std::function<QString()> title) {
    if (!router) {
        delete page;
        co_return;
    }
    QCoro::Task<> pushed = router->push(page, title);
    co_await std::move(pushed);
}

// Clears the holder's data and fetches the first page; the holder is checked again after the first
// await because it can be destroyed while clearData runs.
QCoro::Task<> startAgain(QPointer<NoltLibraryProvider> provider) {
    if (!provider)
        co_return;
    co_await provider->clearData();
    if (provider)
        co_await provider->fetchNolts();
}

} // namespace

NoltLibraryView::NoltLibraryView(NoltLibraryProvider &provider, std::function<QString()> title,
                                 BusyStyle busyStyle, NoltCardListConfig config, QWidget *parent)
    : QWidget(parent)
    , m_provider(provider)
    , m_title(std::move(title))
    , m_busyStyle(busyStyle) {
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    QHBoxLayout *bar = addAppBar(root, this);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("libraryTitle"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    QFont titleFont = m_titleLabel->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    bar->addWidget(m_titleLabel, 1);
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(QStringLiteral("libraryRefresh"));
    m_refresh->setAutoRaise(true);
    m_refresh->setIconSize(QSize(22, 22));
    connect(m_refresh, &QToolButton::clicked, this, &NoltLibraryView::refresh);
    bar->addWidget(m_refresh);

    // The tools grid is kept in m_tools so placeShowing can move the order and the count between
    // its rows.
    auto *tools = new QGridLayout;
    m_tools = tools;
    tools->setContentsMargins(24, 12, 24, 4);
    tools->setHorizontalSpacing(12);
    tools->setVerticalSpacing(4);
    m_filter = new SearchField(this);
    m_filter->setObjectName(QStringLiteral("libraryFilter"));
    m_filter->setMinimumWidth(kFilterMinimumWidth);
    tools->addWidget(m_filter, 0, 0);
    tools->setColumnStretch(0, 1);
    m_sort = new RoundedComboBox(this);
    m_sort->setObjectName(QStringLiteral("librarySort"));
    // As wide as its longest choice in the language shown, also after the language changes.
    m_sort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Four empty choices whose texts retranslate fills; their indices are read back as Sort
    // values, so they must stay in the order ServerOrder, Name, CreationDate, Size.
    for (int i = 0; i < 4; ++i)
        m_sort->addItem(QString());
    tools->addWidget(m_sort, 0, 1);
    m_showing = new QLabel(this);
    m_showing->setObjectName(QStringLiteral("libraryShowing"));
    tools->addWidget(m_showing, 0, 2);
    root->addLayout(tools);
    // A new filter text or order needs a whole build, since the cards shown so far are filtered
    // and sorted by the old one.
    connect(m_filter, &QLineEdit::textChanged, this, &NoltLibraryView::redraw);
    connect(m_sort, &QComboBox::currentIndexChanged, this, &NoltLibraryView::redraw);

    m_body = new QStackedWidget(this);
    m_busy = new HalvoraProgressIndicator(50, m_body);
    m_busy->setObjectName(QStringLiteral("libraryBusy"));
    m_body->addWidget(m_busy);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("libraryScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("libraryContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(16);
    m_cards = new NoltCardList(std::move(config), content);
    column->addWidget(m_cards);
    m_error = new QLabel(content);
    m_error->setObjectName(QStringLiteral("libraryError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    column->addWidget(m_error);
    m_loadMore = new QPushButton(content);
    m_loadMore->setObjectName(QStringLiteral("loadMoreButton"));
    auto *busyInButton = new QHBoxLayout(m_loadMore);
    busyInButton->setContentsMargins(0, 0, 0, 0);
    // The 50-pixel indicator inside the button stands in for its text while a page is loading
    // (takeChanges clears the text and sets the button's minimum height to 50).
    m_loadMoreBusy = new HalvoraProgressIndicator(50, m_loadMore);
    m_loadMoreBusy->setObjectName(QStringLiteral("loadMoreBusy"));
    busyInButton->addWidget(m_loadMoreBusy, 0, Qt::AlignCenter);
    // Each click asks the holder for its next page; the result arrives through the changed signal.
    connect(m_loadMore, &QPushButton::clicked, this,
            [this] { runGuarded(m_provider.fetchNolts()); });
    column->addWidget(m_loadMore, 0, Qt::AlignHCenter);
    column->addStretch();
    m_scroll->setWidget(content);
    m_body->addWidget(m_scroll);
    root->addWidget(m_body, 1);

    connect(&m_provider, &NoltLibraryProvider::changed, this, &NoltLibraryView::takeChanges);
    connect(&m_provider, &NoltLibraryProvider::recordReloaded, this,
            &NoltLibraryView::takeReloadedRecord);
    // A change of the transfers only refreshes the cards' context, not the records themselves.
    connect(&m_provider, &NoltLibraryProvider::transfersChanged, m_cards,
            &NoltCardList::reloadContext);
    // Texts are set before the first build so the count and the tool layout are measured with real
    // words.
    retranslate();
    redraw();
    // Every visit starts the list again from the first page, right after the page is built.
    QPointer<NoltLibraryProvider> holder(&m_provider);
    // Deferred to the event loop so the page is fully built first; the lambda does not run once
    // the view is gone, and startAgain does nothing once the holder is gone.
    QTimer::singleShot(0, this, [holder] { runGuarded(startAgain(holder)); });
}

// Case-insensitive substring search in four fields; an empty filter matches every record. The
// caller trims the filter, so "abc" matches a name "XABCY" but " abc" is never passed.
bool NoltLibraryView::matches(const GetNoltDto &record, const QString &filter) {
    if (filter.isEmpty())
        return true;
    for (const QString *field :
         {&record.name, &record.description, &record.createdBy, &record.noltId})
        if (field->contains(filter, Qt::CaseInsensitive))
            return true;
    return false;
}

// A stable sort keeps the holder's order among records the chosen order sees as equal, and
// ServerOrder leaves that order untouched.
QList<GetNoltDto> NoltLibraryView::filterAndSort(const QList<GetNoltDto> &records,
                                                 const QString &filter, Sort sort) {
    const QString needle = filter.trimmed();
    QList<GetNoltDto> shown;
    if (needle.isEmpty()) {
        shown = records;
    } else {
        for (const GetNoltDto &record : records)
            if (matches(record, needle))
                shown.append(record);
    }
    if (sort != Sort::ServerOrder)
        std::stable_sort(shown.begin(), shown.end(),
                         [sort](const auto &a, const auto &b) { return comesBefore(a, b, sort); });
    return shown;
}

QList<GetNoltDto> NoltLibraryView::shownRecords() const {
    return filterAndSort(m_provider.nolts(), m_filter->text(), Sort(m_sort->currentIndex()));
}

// A strict ordering for the sorts and for upper_bound; ServerOrder treats every pair as equal,
// which takeReloadedRecord relies on to replace a card in place.
bool NoltLibraryView::comesBefore(const GetNoltDto &a, const GetNoltDto &b, Sort sort) {
    switch (sort) {
    case Sort::ServerOrder:
        return false;
    case Sort::Name:
        return QString::localeAwareCompare(a.name, b.name) < 0;
    case Sort::CreationDate: // newest first
        return a.creationTimestamp > b.creationTimestamp;
    case Sort::Size: // largest first
        return a.objectSize > b.objectSize;
    }
    return false;
}

// m_shownCount counts all of the holder's records, not the filtered ones, because takeNewRecords
// scans the holder's list from that index on.
void NoltLibraryView::rebuild() {
    m_shownGeneration = m_provider.listGeneration();
    m_shownCount = m_provider.nolts().size();
    m_cards->setRecords(shownRecords());
}

// Takes in only the holder's records past m_shownCount. This relies on the cards already being
// filtered and sorted by the current filter and order, which every filter or order change keeps by
// rebuilding.
void NoltLibraryView::takeNewRecords() {
    const QList<GetNoltDto> &all = m_provider.nolts();
    const QString needle = m_filter->text().trimmed();
    const Sort sort = Sort(m_sort->currentIndex());
    QList<GetNoltDto> added;
    // Example: shown 3 of 3 and the holder now has 5; only indices 3 and 4 are checked against the
    // filter.
    for (qsizetype i = m_shownCount; i < all.size(); ++i)
        if (matches(all[i], needle))
            added.append(all[i]);
    m_shownCount = all.size();
    if (sort == Sort::ServerOrder) {
        m_cards->appendRecords(added);
        return;
    }
    // Each after every shown record it does not come before, as a stable sort puts it: the
    // holder's later records follow its earlier ones.
    for (const GetNoltDto &record : std::as_const(added)) {
        // Read again on each turn because insertRecord changes the card list. Example by size,
        // largest first: shown sizes 9, 5, 5, 2 and a new 5; upper_bound stops at 2, so it goes to
        // index 3, after both 5s.
        const QList<GetNoltDto> &shown = m_cards->records();
        const auto at = std::upper_bound(
            shown.cbegin(), shown.cend(), record,
            [sort](const GetNoltDto &a, const GetNoltDto &b) { return comesBefore(a, b, sort); });
        m_cards->insertRecord(int(at - shown.cbegin()), record);
    }
}

// Updates a single reloaded record in place when possible, falling back to a whole build when its
// position in the current order would change.
void NoltLibraryView::takeReloadedRecord(const QString &noltId) {
    if (m_shownGeneration != m_provider.listGeneration())
        return; // the next update builds the list anew
    const QList<GetNoltDto> &all = m_provider.nolts();
    const auto fresh = std::find_if(all.cbegin(), all.cend(), [&](const GetNoltDto &record) {
        return record.noltId == noltId;
    });
    // A record past m_shownCount, or not in the holder at all, has no card yet.
    if (fresh == all.cend() || fresh - all.cbegin() >= m_shownCount)
        return; // not shown yet: it comes with its page
    const QList<GetNoltDto> &shown = m_cards->records();
    const auto old = std::find_if(shown.cbegin(), shown.cend(), [&](const GetNoltDto &record) {
        return record.noltId == noltId;
    });
    const QString needle = m_filter->text().trimmed();
    const Sort sort = Sort(m_sort->currentIndex());
    const bool match = matches(*fresh, needle);
    // The record is in the holder but has no card: the filter hid it before.
    if (old == shown.cend()) {
        if (match)
            rebuild(); // newly matching: its place among the shown ones is found by a build
        return;
    }
    const int at = int(old - shown.cbegin());
    if (!match) {
        m_cards->removeRecord(at);
    } else if (!comesBefore(*old, *fresh, sort) && !comesBefore(*fresh, *old, sort)) {
        m_cards->replaceRecord(at, *fresh);
    } else {
        rebuild(); // its place in the order changed
    }
}

// Zeroing the generation makes takeChanges rebuild unless the holder's own generation is 0.
void NoltLibraryView::redraw() {
    m_shownGeneration = 0; // a whole build
    takeChanges();
}

void NoltLibraryView::takeChanges() {
    const bool loading = m_provider.isLoading();
    const bool empty = m_provider.nolts().isEmpty();
    // IndicatorOnly always hides the list while loading; KeepCards hides it only while the holder
    // has no records.
    const bool busyOnly = loading && (m_busyStyle == BusyStyle::IndicatorOnly || empty);
    m_body->setCurrentWidget(busyOnly ? m_busy : static_cast<QWidget *>(m_scroll));

    // A new generation or a shorter list cannot be patched and gets a whole build; a longer one
    // only gets its new records.
    if (m_shownGeneration != m_provider.listGeneration() ||
        m_provider.nolts().size() < m_shownCount)
        rebuild();
    else if (m_provider.nolts().size() > m_shownCount)
        takeNewRecords();
    const bool failed = m_provider.lastFetchFailed();
    // A failed first page is no empty library: only the error line shows then.
    m_cards->setVisible(!(failed && empty));
    m_error->setText(S::labelErrorGeneric());
    m_error->setVisible(failed);
    // "Load more" stays visible while loading if more pages exist; its text is emptied so the
    // indicator inside shows, while its accessible name keeps the label.
    m_loadMore->setVisible(m_provider.hasMore());
    m_loadMoreBusy->setVisible(loading);
    m_loadMore->setText(loading ? QString() : S::labelLoadMore());
    m_loadMore->setAccessibleName(S::labelLoadMore());
    m_loadMore->setMinimumHeight(loading ? 50 : 0);
    updateToolbar();
}

// A negative total from the holder counts as unknown, and the loaded count stands in; the total is
// clamped to the int range the label takes. N is the number of cards after filtering.
void NoltLibraryView::updateToolbar() {
    const qint64 total =
        m_provider.totalCount() >= 0 ? m_provider.totalCount() : qint64(m_provider.nolts().size());
    m_showing->setText(S::labelShowingOf(int(m_cards->records().size()),
                                         int(std::clamp<qint64>(total, 0, INT_MAX))));
    placeShowing();
}

void NoltLibraryView::refresh() {
    QPointer<NoltLibraryProvider> holder(&m_provider);
    runGuarded(startAgain(holder));
}

// Three arrangements: 0 puts all three on one row, 1 moves the count to a second row, 2 moves the
// order there too. Example: margins 24 + 24 and filter 220 give 268; an order of 120 gives 400; a
// count of 100 gives 512, so a width of 450 picks 1.
void NoltLibraryView::placeShowing() {
    // One line holds the filter, the order and "Showing N of M" where they fit with the filter
    // wide enough for its whole hint; else the count goes under them; else the order joins it
    // there (long words in some languages, a narrow window).
    const QMargins margins = m_tools->contentsMargins();
    const int spacing = m_tools->horizontalSpacing();
    const int filter = margins.left() + m_filter->minimumWidth() + margins.right();
    const int withSort = filter + spacing + m_sort->sizeHint().width();
    const int oneLine = withSort + spacing + m_showing->sizeHint().width();
    const int layout = width() >= oneLine ? 0 : (width() >= withSort ? 1 : 2);
    // m_toolsLayout starts at -1, so the first call always places the widgets.
    if (layout == m_toolsLayout)
        return;
    m_toolsLayout = layout;
    m_tools->removeWidget(m_sort);
    m_tools->removeWidget(m_showing);
    switch (layout) {
    case 0:
        m_tools->addWidget(m_sort, 0, 1);
        m_tools->addWidget(m_showing, 0, 2);
        break;
    case 1:
        m_tools->addWidget(m_sort, 0, 1);
        m_tools->addWidget(m_showing, 1, 0, 1, 2, Qt::AlignRight);
        break;
    default:
        m_tools->addWidget(m_sort, 1, 0, Qt::AlignLeft);
        m_tools->addWidget(m_showing, 1, 1, 1, 2, Qt::AlignRight);
        break;
    }
}

void NoltLibraryView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeShowing();
}

// Also matches the platform's Refresh key sequence.
void NoltLibraryView::keyPressEvent(QKeyEvent *event) {
    // F5 anywhere on the page that does not take the key itself.
    if (event->key() == Qt::Key_F5 || event->matches(QKeySequence::Refresh)) {
        refresh();
        return;
    }
    QWidget::keyPressEvent(event);
}

void NoltLibraryView::changeEvent(QEvent *event) {
    // A palette change also retranslates because the refresh icon is tinted with the palette's
    // window text colour.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void NoltLibraryView::retranslate() {
    m_titleLabel->setText(m_title());
    m_refresh->setIcon(
        appIcon(QStringLiteral("refresh"), palette().color(QPalette::WindowText), 22));
    m_refresh->setToolTip(S::labelRefresh() + QStringLiteral(" (F5)"));
    m_refresh->setAccessibleName(S::labelRefresh());
    m_filter->setPlaceholderText(S::labelFilterNolts());
    m_filter->setAccessibleName(S::labelFilterNolts());
    // The hint can be longer than the field in some languages.
    m_filter->setToolTip(S::labelFilterNolts());
    // Wide enough for the whole hint; the order and the count move under it when the line is
    // too narrow for all three.
    m_filter->setMinimumWidth(std::max(kFilterMinimumWidth, m_filter->hintWidth()));
    const QStringList sorts{S::labelSortServerOrder(), S::labelName(), S::noltCreationDateLabel(),
                            S::labelSize()};
    for (int i = 0; i < sorts.size(); ++i)
        m_sort->setItemText(i, sorts[i]);
    m_sort->setAccessibleName(S::labelSortBy());
    m_sort->setToolTip(S::labelSortBy());
    m_error->setText(S::labelErrorGeneric());
    // While loading, takeChanges keeps the text empty for the indicator.
    if (!m_provider.isLoading())
        m_loadMore->setText(S::labelLoadMore());
    updateToolbar();
}

// Rethrows to find the failure's kind; the file-corrupted handler comes before the std::exception
// one, so its own message is picked when it matches.
QCoro::Task<> NoltLibraryView::reportFailure(std::exception_ptr error) {
    QString message = S::labelErrorGeneric();
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const FileCorruptedException &failure) {
        message = S::labelFileCorrupted();
        text = QString::fromUtf8(failure.what());
    } catch (const std::exception &failure) {
        text = QString::fromUtf8(failure.what());
    } catch (...) {
        text = QStringLiteral("unknown error");
    }
    // A failure while logging is swallowed so the dialog below is still shown.
    try {
        co_await logException(message, text, currentStackTrace());
    } catch (const std::exception &) {
        // The log is best effort; the user still hears of the failure.
    }
    if (Dialogs *dialogs = Dialogs::instance()) {
        const QString title = S::labelError();
        const QString ok = S::labelOk();
        co_await dialogs->showOk(title, message, ok);
    }
}

// The failure is kept and reported after the try block because a co_await is not allowed inside a
// catch handler.
QCoro::Task<> NoltLibraryView::reportHandOver(QCoro::Task<quint64> handOver, QString startedText) {
    std::exception_ptr failure;
    try {
        // The start notice leaves the window usable, and the job's outcome takes its place.
        const quint64 jobId = co_await std::move(handOver);
        if (JobNoticeBoard *board = JobNoticeBoard::of(NavigatorKey::root()))
            board->showStarted(jobId, startedText);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_await reportFailure(failure);
}

QCoro::Task<> NoltLibraryView::runDownload(NoltLibraryProvider *provider, QString noltId,
                                           QString name) {
    QCoro::Task<quint64> handOver = provider->downloadNolt(S::labelNoltDownload(), noltId, name);
    QCoro::Task<> reported = reportHandOver(std::move(handOver), S::labelDownloadProcessStarted());
    co_await std::move(reported);
}

// Each callback holds the router through a QPointer and does nothing if it is gone; pushOn deletes
// the page in that case.
void NoltLibraryView::routeThrough(NoltCardListConfig &config, AppRouter &router) {
    QPointer<AppRouter> guard(&router);
    config.onOpen = [guard](QString path) {
        if (guard)
            guard->go(QStringLiteral("/open-nolt"), path);
    };
    config.pushPage = [guard](QWidget *page, std::function<QString()> title) {
        return pushOn(guard, page, std::move(title));
    };
    config.makeEditPage = [guard](QString noltId) -> QWidget * {
        // The id is set on the shared create-nolt provider before the edit page is built.
        ServiceRegistry::instance().get<CreateNoltDataProvider>().setNoltId(noltId);
        auto *page = new CreateNoltContent;
        QObject::connect(page, &CreateNoltContent::closeRequested, page, [guard] {
            if (guard)
                guard->pop();
        });
        return page;
    };
    config.makeReportsPage = [](QString noltId) -> QWidget * {
        return new NoltReports(noltId, ServiceRegistry::instance().get<ApiService>());
    };
}
