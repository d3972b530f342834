#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// Dims the whole wizard (black at 50 %) with the busy indicator in the middle and takes every
// click and key while it is shown. While files are being added it also shows how many so far
// and a "Cancel" button.
class WizardOverlay : public QWidget {
    Q_OBJECT
public:
    explicit WizardOverlay(QWidget *parent);

    // Shows "Adding files: count" and "Cancel" (which calls onCancel); hidden when false.
    void showAdding(bool adding, qint64 count);
    std::function<void()> onCancel;
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_count;
    QPushButton *m_cancel;
    qint64 m_shownCount = 0;
};
