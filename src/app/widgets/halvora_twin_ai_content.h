#pragma once

#include <QWidget>

class QLabel;

// The page of the announced AI assistant: one text, 24 point, inside margins of 50 + 50.
class HalvoraTwinAIContent : public QWidget {
    Q_OBJECT
public:
    explicit HalvoraTwinAIContent(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    QLabel *m_text = nullptr;
};
