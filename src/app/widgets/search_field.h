#pragma once

#include <QLineEdit>

class QLabel;
class QToolButton;

// A text field to filter with: a search symbol at its start and, while it holds text, a button
// at its end that empties it, 28 pixels square so that it is easy to hit.
class SearchField : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchField(QWidget *parent = nullptr);

    // The width that shows the whole hint between the symbol and the clear button.
    int hintWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void place();
    void paintIcons();

    QLabel *m_symbol;
    QToolButton *m_clear;
};
