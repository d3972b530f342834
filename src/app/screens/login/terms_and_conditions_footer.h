#pragma once

#include <QLabel>
#include <QUrl>

// The line under the sign-in form with the links to the three legal documents: the
// conditions of use, the privacy policy and the user master licence. They live on the
// maker's web site, whose address is a build setting.
class TermsAndConditionsFooter : public QLabel {
    Q_OBJECT
public:
    explicit TermsAndConditionsFooter(QWidget *parent = nullptr);

    // The addresses of the documents ("conditions", "privacy", "license").
    static QUrl documentUrl(const QString &document);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
