#pragma once

#include <QLabel>

class QSvgRenderer;

// The program's busy indicator: the animated logo, drawn from its vector form at the
// screen's pixel density in a square of the given size, centred in the space it gets. Its
// colours follow the light or dark theme.
class HalvoraProgressIndicator : public QLabel {
    Q_OBJECT
public:
    explicit HalvoraProgressIndicator(int size = 50, QWidget *parent = nullptr);

    QSvgRenderer *renderer() const { return m_renderer; }
    int logoSize() const { return m_size; }

    // The logo's drawing in the colours of a light or dark background.
    static QByteArray logoSvg(bool dark);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void loadLogo();

    int m_size;
    QSvgRenderer *m_renderer = nullptr;
};
