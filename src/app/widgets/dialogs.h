#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QString>

class QWidget;

// Shows a notice with one button and completes when it is closed. content is any
// widget (taken over by the dialog); a QLabel counts as plain text and gets the
// compact size, any other content 0.6 of the window's height and 0.8 of its width.
QCoro::Task<> showOkDialog(QWidget *context, QWidget *content, QString title, QString buttonText);
// The same with a plain text.
QCoro::Task<> showOkDialog(QWidget *context, QString content, QString title, QString buttonText);

// Completes with a dialog's result when it finishes (0 when it is destroyed first). Safe for a
// dialog deleted on close: what it waits on outlives the dialog. Start it before the dialog opens.
QCoro::Task<int> dialogResult(QDialog *dialog);

// Shows a yes/no question; true when yesText was pressed, false for noText.
QCoro::Task<bool> showConfirmationDialog(QWidget *context, QString content, QString title,
                                         QString yesText, QString noText);

// The frame shared by the program's dialogs: a bold 16 point title, a gap of 16,
// the content, a gap of 24, the buttons at the right. Clicks outside never close it.
class HalvoraDialog : public QDialog {
    Q_OBJECT
public:
    HalvoraDialog(QWidget *parent, const QString &title, QWidget *content, bool contentIsText);

    void addButton(QWidget *button);
    // Size from the window of the context: compact for texts, large for anything else; taller
    // when wrapped text needs more room.
    void sizeToWindow(QWidget *context, bool contentIsText);
    // As small as the content allows (a short message gives a small dialog), within the window.
    void sizeToContent();

    // Completes with the dialog's result when it finishes (0 when it is destroyed first).
    QCoro::Task<int> result();

    static constexpr int kCornerRadius = 16;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Grows to what the polished content needs: sizes taken before the style sheet applied
    // (paddings of buttons, fonts of headings) would cut the content off.
    void showEvent(QShowEvent *event) override;

private:
    void growToContent();
    class QHBoxLayout *m_buttons = nullptr;
    QPointer<QWidget> m_context;
};

// A pop-up panel, such as a list to choose from: the rounded corners and border of the
// program's dialogs, closed by a click outside it or by Escape.
class PopupPanel : public QDialog {
    Q_OBJECT
public:
    explicit PopupPanel(QWidget *anchor);

    // Shows the panel just below the anchor, right-aligned with it, inside the anchor's window.
    void showBelow(QWidget *anchor);

    static constexpr int kCornerRadius = 12;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
