#pragma once

#include <QColor>
#include <QObject>

// Holds the theme mode for this run (not stored; starts in light mode) and the
// seed colour both themes are generated from.
class ThemeService : public QObject {
    Q_OBJECT
public:
    explicit ThemeService(QObject *parent = nullptr);

    QColor seedColr() const { return QColor(45, 86, 122); }
    bool isDark() const { return m_isDark; }

    void setDark(bool dark);
    void toggleTheme() { setDark(!m_isDark); }

signals:
    void changed();

private:
    bool m_isDark = false;
};
