#pragma once

#include <QComboBox>

// A choice box whose whole rounded frame stays visible: the theme leaves its drop-down part
// unframed (the "ownArrow" property), and the arrow is drawn here.
class RoundedComboBox : public QComboBox {
public:
    explicit RoundedComboBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
