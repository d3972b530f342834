#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

// The wizard's five step headers in a row. The current step is active, the steps before it are
// marked complete, the later ones as still being edited. A header is a button: a click, or
// Space or Enter on a focused header, asks for that step (stepTapped); the bar moves nowhere
// by itself.
class StepBar : public QWidget {
    Q_OBJECT
public:
    explicit StepBar(QWidget *parent = nullptr);

    void setCurrentStep(int step);
    QPushButton *header(int step) const { return m_headers.value(step); }
    static QString stepTitle(int step);

signals:
    void stepTapped(int step);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void retranslate();
    // Gives the headers as much of their titles as the bar's width holds.
    void fitTitles();
    int neededWidth() const;
    // The header's mark, followed by `title` unless it is empty.
    void setHeaderText(int step, const QString &title);

    QList<QPushButton *> m_headers;
    int m_current = 0;
};
