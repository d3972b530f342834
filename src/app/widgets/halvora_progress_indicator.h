#pragma once

#include <QLabel>

class QMovie;

// The program's busy indicator: the animated logo scaled into a square of the
// given size, centred in the space it gets.
class HalvoraProgressIndicator : public QLabel {
    Q_OBJECT
public:
    explicit HalvoraProgressIndicator(int size = 50, QWidget *parent = nullptr);

    QMovie *movie() const { return m_movie; }

private:
    QMovie *m_movie = nullptr;
};
