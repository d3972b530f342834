#pragma once

#include "widgets/card_frame.h"
#include "widgets/nolt_card_list_config.h"

#include <array>
#include <memory>

class QHBoxLayout;
class QLabel;
class QToolButton;

// One Nolt of a card list: its name, description, author, creation date, size and number of
// objects, and a row of actions at the right end. Focusable: Enter opens the Nolt, Delete asks
// to delete it; the context menu copies its id or its digest. A card can be given another record
// later, so that a list reuses the cards that scroll out of sight.
class NoltCard : public CardFrame {
    Q_OBJECT
public:
    NoltCard(GetNoltDto record, std::shared_ptr<const NoltCardListConfig> config,
             const NoltCardContext &context = {}, QWidget *parent = nullptr);

    const GetNoltDto &record() const { return m_record; }
    // Shows another record, its action row drawn for this index and gate.
    void setRecord(GetNoltDto record, const NoltCardContext &context);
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
    // What the action row holds, in order.
    enum class Action {
        OpenError,
        OpenInert,
        Open,
        DownloadError,
        Download,
        UploadError,
        Upload,
        Edit,
        Certificate,
        Reports,
        Delete,
        Count
    };

    QList<Action> rowFor(const NoltCardContext &context) const;
    // The button of this kind, put at the end of the row.
    QToolButton *actionButton(Action action);
    void connectAction(Action action, QToolButton *button);
    void showDescription();
    void copyToClipboard(const QString &text);
    QColor iconColor() const;

    GetNoltDto m_record;
    std::shared_ptr<const NoltCardListConfig> m_config;
    QLabel *m_name = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_author = nullptr;
    QLabel *m_creationDate = nullptr;
    QLabel *m_size = nullptr;
    QLabel *m_objectCount = nullptr;
    QHBoxLayout *m_actions = nullptr;
    QList<Action> m_row;
    bool m_built = false;
    std::array<QToolButton *, int(Action::Count)> m_buttons{}; // made on first use, then kept
    QString m_openPath;
    QToolButton *m_openButton = nullptr;
    QToolButton *m_deleteButton = nullptr;
};
