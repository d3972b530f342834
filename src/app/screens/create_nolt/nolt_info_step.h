#pragma once

#include <QWidget>

class ApiService;
class CreateNoltDataProvider;
class QGridLayout;
class QLabel;
class QLineEdit;
class VisibilityDropdown;

// The first step: the author (the signed-in user's id, read-only), the title and the
// description, each with its visibility. The form validates only when asked (validate(), which
// the creation state calls through its form validator) and then shows its error texts.
class NoltInfoStep : public QWidget {
    Q_OBJECT
public:
    NoltInfoStep(CreateNoltDataProvider &state, ApiService &api, QWidget *parent = nullptr);

    // Checks the three fields, shows or clears their error texts; true when all are filled in.
    bool validate();
    // Shows the creation state's texts and visibilities as they are now.
    void refresh();
    QWidget *firstField() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void loadAuthor();
    void showOverall();

    CreateNoltDataProvider &m_state;
    ApiService &m_api;
    QLabel *m_authorLabel, *m_titleLabel, *m_descriptionLabel;
    QLineEdit *m_userIdController;
    QLineEdit *m_title;
    QLineEdit *m_description;
    QLabel *m_authorError, *m_titleError, *m_descriptionError;
    QLabel *m_overallIcon, *m_overallText;
    VisibilityDropdown *m_nameVisibility;
    VisibilityDropdown *m_descriptionVisibility;
    bool m_validated = false; // error texts are shown (and follow the typing) once asked
};
