#pragma once

#include <QWidget>

class QPainter;

// A raised card: a rounded panel in the theme's base colour over a soft shadow whose
// depth follows the elevation. Its layout's margins include the room of the shadow.
class CardFrame : public QWidget {
    Q_OBJECT
public:
    CardFrame(int elevation, int radius, QWidget *parent = nullptr);

    // Room around the panel taken by the shadow, on every side.
    int shadowMargin() const { return m_elevation + 2; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawPanel(QPainter &painter) const;

    int m_elevation;
    int m_radius;
};
