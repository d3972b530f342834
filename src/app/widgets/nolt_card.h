#pragma once

#include "widgets/card_frame.h"
#include "widgets/nolt_card_list_config.h"

#include <memory>

class QHBoxLayout;
class QLabel;
class QToolButton;

// One Nolt of a card list: its name, description, author, creation date, size and number of
// objects, and a row of actions at the right end. Focusable: Enter opens the Nolt, Delete asks
// to delete it; the context menu copies its id or its digest.
class NoltCard : public CardFrame {
    Q_OBJECT
public:
    NoltCard(GetNoltDto record, std::shared_ptr<const NoltCardListConfig> config,
             QWidget *parent = nullptr);

    const GetNoltDto &record() const { return m_record; }
    // Draws the action row for the index and gate of the current build.
    void setContext(const NoltCardContext &context);
    // The buttons of the action row, in order.
    QList<QToolButton *> actions() const;

    // The description as the card shows it: at most three lines, the rest cut with "…".
    static QString shortDescription(const QString &text, const QFontMetrics &metrics, int width);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *addAction(const QString &objectName, const QString &icon, const QString &tip);
    void addOpen(const NoltCardContext &context);
    void addTransfers(const NoltCardContext &context);
    void copyToClipboard(const QString &text);
    QColor iconColor() const;

    GetNoltDto m_record;
    std::shared_ptr<const NoltCardListConfig> m_config;
    QLabel *m_description = nullptr;
    QHBoxLayout *m_actions = nullptr;
    QToolButton *m_openButton = nullptr;
    QToolButton *m_deleteButton = nullptr;
};
