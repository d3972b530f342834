#pragma once

#include <QWidget>

class QPainter;

// A raised card: a rounded panel in the theme's base colour over a soft shadow whose
// depth follows the elevation. Its layout's margins include the room of the shadow. The
// drawing is kept in the pixmap cache, shared by every card of the same size and colours, so a
// list that scrolls repaints its cards with one copy each instead of a dozen antialiased shapes.
class CardFrame : public QWidget {
    Q_OBJECT
public:
    CardFrame(int elevation, int radius, QWidget *parent = nullptr);

    // Room around the panel taken by the shadow, on every side.
    int shadowMargin() const { return m_elevation + 2; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintFrame(QPainter &painter) const;

    int m_elevation;
    int m_radius;
};
