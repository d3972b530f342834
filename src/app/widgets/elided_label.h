#pragma once

#include <QLabel>
#include <QString>

// One line of plain text that ends in "…" when it does not fit; the whole text is its tooltip
// then.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    ElidedLabel(QString text, QWidget *parent);

    void setFullText(const QString &text);
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();

    QString m_full;
};
