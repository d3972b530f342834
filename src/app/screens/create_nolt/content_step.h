#pragma once

#include <QCoroTask>
#include <QWidget>

class CreateNoltDataProvider;
class FileCardList;
class QPushButton;

// The second step: "Add folder", "Add files" and "Remove all files" (not while editing: an edit
// keeps the Nolt's files), and the files as editable cards.
class ContentStep : public QWidget {
    Q_OBJECT
public:
    explicit ContentStep(CreateNoltDataProvider &state, QWidget *parent = nullptr);

    void refresh();
    QWidget *firstField() const;
    // Builds the file cards this step will show in an area of `size`, while it is not shown.
    void prepareCards(QSize size);
    FileCardList *cards() const { return m_cards; }

    // "Remove all files", after the user has confirmed it.
    QCoro::Task<> clearAfterConfirmation();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    CreateNoltDataProvider &m_state;
    QWidget *m_buttons;
    QPushButton *m_addFolder, *m_addFiles, *m_clear;
    FileCardList *m_cards;
};
