#pragma once

#include "widgets/nolt_card_list_config.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <memory>

class NoltCard;
class QAbstractScrollArea;
class QLabel;

// Nolt records as cards that flow left to right and wrap into rows, 16 pixels apart, each card
// between 200 and 400 pixels wide, the cards of a row sharing its width. Cards exist only for the
// rows in sight (and one row on either side) of the scroll area the list sits in, and the cards
// that scroll out of sight are given the records that scroll in, so a list of thousands costs what
// a screen of cards costs. Every build reads the recently opened index and the feature gate once
// for all cards; records added, changed or taken out later keep them. Without records it shows "No
// data available".
class NoltCardList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 16;
    static constexpr int kMinCardWidth = 200;
    static constexpr int kMaxCardWidth = 400;

    explicit NoltCardList(NoltCardListConfig config, QWidget *parent = nullptr);

    // Builds the list for these records (in this order).
    void setRecords(QList<GetNoltDto> records);
    // Changes to the current build: only the cards of the records concerned are drawn again.
    void appendRecords(const QList<GetNoltDto> &records);
    void insertRecord(int index, GetNoltDto record);
    void replaceRecord(int index, GetNoltDto record);
    void removeRecord(int index);
    // Reads the index and the gate again and draws the cards' actions for them.
    void reloadContext();
    const QList<GetNoltDto> &records() const { return m_records; }
    // The cards made now, in record order.
    QList<NoltCard *> cards() const;
    // Scrolls the card of the record at `index` into sight and answers it.
    NoltCard *showCard(int index);
    // The index and gate of the current build (pending until both have answered).
    const NoltCardContext &context() const { return m_context; }
    int columnCount() const { return m_columns; }
    // How many columns of cards a row of this width holds: the fewest that keep each card at most
    // kMaxCardWidth wide (the cards share the row), never so many that one is under kMinCardWidth.
    static int columnsFor(int width);

signals:
    // The index and the gate of the current build have answered.
    void contextReady();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attachToScrollArea();
    void relayout();
    void updateVisible();
    void placeVisibleCards();
    void dropCards();
    void discardCards();
    void releaseCard(NoltCard *card);
    void moveCards(int from, int by);
    int measureCardHeight();
    void chainTabOrder();
    QCoro::Task<> loadContext(int generation);
    void applyContext(const NoltCardContext &context);

    std::shared_ptr<NoltCardListConfig> m_config;
    QList<GetNoltDto> m_records;
    QMap<int, NoltCard *> m_built; // record index -> card
    QList<NoltCard *> m_spare;     // out of sight, waiting for a record
    NoltCardContext m_context;
    int m_generation = 0;
    QLabel *m_empty = nullptr;
    QPointer<QAbstractScrollArea> m_scroll;
    QPointer<QWidget> m_viewport; // m_scroll's, whose resizes the list follows
    int m_columns = 1;
    int m_cardWidth = kMinCardWidth;
    int m_cardHeight = 0;
    int m_measuredWidth = -1;
    bool m_updatingVisible = false;
    bool m_updateVisibleAgain = false;
    bool m_dropPending = false;
};
