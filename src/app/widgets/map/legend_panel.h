#pragma once

#include "reports/color_scheme.h"

#include <QFrame>

class QLabel;
class QToolButton;
class QVBoxLayout;

// The map's legend: a card with a "Legend" header and a caret that opens the rows
// explaining the two outcome colours and the nine marker symbols.
class LegendPanel : public QFrame {
    Q_OBJECT
public:
    explicit LegendPanel(QWidget *parent = nullptr);

    void setScheme(const SeverityColors &colors, bool dark);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // Takes the size its rows need at its width (at most 250).
    void fitToContents();
    // The narrowest it can be: its title and caret on one line.
    int narrowestWidth() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();

    SeverityColors m_colors = SeverityColors::forMode(ColorBlindMode::Default);
    bool m_dark = false;
    bool m_expanded = false;
    QLabel *m_title;
    QToolButton *m_caret;
    QWidget *m_rows;
    QVBoxLayout *m_rowLayout;
};

// The colour mode button: an accessibility symbol whose menu offers the four modes
// in the current language and ticks the one in force; choosing one hands the
// mode on.
class ColorBlindModeSelector : public QWidget {
    Q_OBJECT
public:
    explicit ColorBlindModeSelector(QWidget *parent = nullptr);

    void setMode(ColorBlindMode mode);
    void setDarkMode(bool dark);
    QToolButton *button() const { return m_button; }

signals:
    void modeChosen(ColorBlindMode mode);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QToolButton *m_button;
    ColorBlindMode m_mode = ColorBlindMode::Default;
};
