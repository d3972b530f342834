#pragma once

#include <QString>
#include <QToolButton>

// A round 40 x 40 button of the map with a control symbol: dark grey with a white
// symbol in dark mode, white with a black symbol in light mode.
class MapRoundButton : public QToolButton {
    Q_OBJECT
public:
    MapRoundButton(const QString &symbol, const QString &objectName, QWidget *parent = nullptr);
    void setDarkMode(bool dark);

private:
    QString m_symbol;
};
