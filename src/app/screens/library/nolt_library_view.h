#pragma once

#include "widgets/nolt_card_list_config.h"

#include <QCoroTask>
#include <QWidget>
#include <exception>
#include <functional>

class AppRouter;
class NoltCardList;
class NoltLibraryProvider;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

// The body both Nolt libraries share: a title bar, a filter field narrowing the loaded cards by
// name, description, author or id, a sort choice, Refresh (also F5), "Showing N of M", the card
// list, the error line of a failed page request and "Load more". On every change of its holder
// it shows only what changed: a new page's records are filtered and put in their places, a
// reloaded record takes its card's place; the list is built whole when it starts again, or the
// filter or the order changes. Each visit starts the list again from the first page.
class NoltLibraryView : public QWidget {
    Q_OBJECT
public:
    enum class Sort { ServerOrder = 0, Name = 1, CreationDate = 2, Size = 3 };
    // How the page looks while a page request runs.
    enum class BusyStyle {
        // Only the progress indicator, whatever the list holds.
        IndicatorOnly,
        // The indicator while the list is empty; otherwise the cards stay and the indicator
        // takes the place of the text of "Load more".
        KeepCards,
    };

    NoltLibraryView(NoltLibraryProvider &provider, std::function<QString()> title,
                    BusyStyle busyStyle, NoltCardListConfig config, QWidget *parent = nullptr);

    NoltCardList *cardList() const { return m_cards; }
    // The records as shown: the holder's list, filtered and sorted.
    QList<GetNoltDto> shownRecords() const;
    static QList<GetNoltDto> filterAndSort(const QList<GetNoltDto> &records, const QString &filter,
                                           Sort sort);
    static bool matches(const GetNoltDto &record, const QString &filter);
    // Whether `a` is shown before `b` in this order (never in the server's own).
    static bool comesBefore(const GetNoltDto &a, const GetNoltDto &b, Sort sort);

    // Draws the page again from the holder, the list built whole.
    void redraw();
    // Draws what changed in the holder since the last update.
    void takeChanges();
    // Reads the list again from the first page, keeping filter and sort.
    void refresh();

    // Waits for a job to be handed over, then tells the user it started (startedText), or what
    // went wrong.
    static QCoro::Task<> reportHandOver(QCoro::Task<quint64> handOver, QString startedText);
    // Runs a download through the holder and tells the user it started, or what went wrong.
    static QCoro::Task<> runDownload(NoltLibraryProvider *provider, QString noltId, QString name);
    // The message of a failed action (a file that does not match, or the general one), written
    // to the diagnostic log and shown in the error dialog.
    static QCoro::Task<> reportFailure(std::exception_ptr error);
    // The card list settings every library shares: open goes to "/open-nolt" with the path,
    // pushed pages go over the shell's page.
    static void routeThrough(NoltCardListConfig &config, AppRouter &router);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void retranslate();
    void updateToolbar();
    void placeShowing();
    void rebuild();
    void takeNewRecords();
    void takeReloadedRecord(const QString &noltId);

    NoltLibraryProvider &m_provider;
    std::function<QString()> m_title;
    BusyStyle m_busyStyle;
    QLabel *m_titleLabel = nullptr;
    static constexpr int kFilterMinimumWidth = 220;
    class QGridLayout *m_tools = nullptr;
    class SearchField *m_filter = nullptr;
    int m_toolsLayout = -1; // how the filter, order and count share the lines (placeShowing)
    QComboBox *m_sort = nullptr;
    QToolButton *m_refresh = nullptr;
    QLabel *m_showing = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_busy = nullptr;
    QScrollArea *m_scroll = nullptr;
    NoltCardList *m_cards = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_loadMore = nullptr;
    QWidget *m_loadMoreBusy = nullptr;
    quint64 m_shownGeneration = 0; // the holder's list the cards were built from
    qsizetype m_shownCount = 0;    // how many of its records were taken in
};
