#pragma once

#include <QLabel>

// One line that keeps the end of long values: a text longer than the limit (in
// UTF-16 code units) shows as "..." followed by its last `limit` characters.
class EndEllipsisText : public QLabel {
    Q_OBJECT
public:
    EndEllipsisText(const QString &text, int limit, QWidget *parent = nullptr);

    static QString shortened(const QString &text, int limit);
};
