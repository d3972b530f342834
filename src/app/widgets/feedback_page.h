#pragma once

#include "models/feedback_model.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// What a feedback form shows and does besides its record.
struct FeedbackPageOptions {
    // The texts, asked again on every language change. An empty function leaves its line out.
    std::function<QString()> title;
    std::function<QString()> ratingPrompt;
    std::function<QString()> commentPrompt;
    bool showSkip = false;
    // The form sits in a dialog that it closes itself after a skip or a submission.
    bool closesDialog = false;
    std::function<void()> onSkip;
    std::function<void()> afterSubmit;
};

// The feedback form: a heading by flow, the title, one to five stars, a comment, "Skip" and
// "Submit". Submitting writes the rating, the comment and the session id read when the form
// opened into the record and sends it; both buttons are held while it is sent. A failure shows
// the error alert and keeps everything for another try. Keys 1 to 5 choose the stars.
class FeedbackPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStarCount = 5;
    static constexpr int kMaximumWidth = 1000;
    static constexpr int kMargin = 40;

    // `record` is shared with the caller, who may hand the same record to later forms.
    FeedbackPage(std::shared_ptr<FeedbackModel> record, FeedbackPageOptions options,
                 QWidget *parent = nullptr);

    int rating() const { return m_rating; }
    // Chooses that many stars (0 to 5).
    void setRating(int rating);
    bool isSending() const { return m_sending; }
    // "First Last", or the user id; empty until the form has read it.
    QString displayName() const { return m_displayName; }
    std::shared_ptr<FeedbackModel> record() const { return m_record; }
    QPushButton *submitButton() const { return m_submit; }
    QPushButton *skipButton() const { return m_skip; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static QCoro::Task<> readUser(QPointer<FeedbackPage> page);
    QCoro::Task<> submit();
    void skip();
    void closeOwnDialog(bool accepted);
    void setSending(bool sending);
    void retranslate();
    void recolour();
    bool isCreation() const;

    std::shared_ptr<FeedbackModel> m_record;
    FeedbackPageOptions m_options;
    int m_rating = 0;
    bool m_sending = false;
    QString m_displayName;
    std::optional<QString> m_sessionId;

    QLabel *m_icon = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_ratingPrompt = nullptr;
    QLabel *m_commentPrompt = nullptr;
    QList<QToolButton *> m_stars;
    QPlainTextEdit *m_comment = nullptr;
    QPushButton *m_skip = nullptr;
    QPushButton *m_submit = nullptr;
};
