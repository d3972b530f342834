/*
 * Shows a Nolt's heading, title, description and author as read-only key/value rows. setValues
 * stores the values and rebuilds every text through retranslate(), which also runs on a language
 * change, so the translated keys and the visibility words always match the current values.
 */
#include "screens/create_nolt/nolt_info_form.h"

#include "l10n/s.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

KeyValueRow::KeyValueRow(QWidget *parent)
    : QWidget(parent) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    m_key = new QLabel(this);
    m_key->setObjectName(QStringLiteral("keyValueKey"));
    QFont keyFont = m_key->font();
    keyFont.setBold(true);
    m_key->setFont(keyFont);
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("keyValueValue"));
    m_value->setTextFormat(Qt::PlainText); // titles and ids come from the user or the server
    // Lets the user select and copy the value with the mouse, but not edit it.
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont valueFont = m_value->font();
    valueFont.setPointSizeF(valueFont.pointSizeF() * 1.15);
    m_value->setFont(valueFont);
    // A long title or description wraps within the row instead of widening the page.
    m_value->setWordWrap(true);
    // A minimum width of 1 keeps the value's text from setting the row's minimum width, so the
    // layout can narrow it and let it wrap.
    m_value->setMinimumWidth(1);
    // Aligning the key to the top keeps it beside the first line of a value that wraps over
    // several lines.
    layout->addWidget(m_key, 0, Qt::AlignTop);
    layout->addWidget(m_value, 1);
}

void KeyValueRow::setKey(const QString &key) {
    // The colon is appended here, so translations supply the bare word.
    m_key->setText(key + QStringLiteral(":"));
}

void KeyValueRow::setValue(const QString &value) {
    m_value->setText(value);
}

QString KeyValueRow::value() const {
    return m_value->text();
}

NoltInfoForm::NoltInfoForm(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("noltInfoForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("noltInfoTitle"));
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    m_heading->setFont(headingFont);
    m_title = new KeyValueRow(this);
    m_title->setObjectName(QStringLiteral("noltInfoTitleRow"));
    m_description = new KeyValueRow(this);
    m_description->setObjectName(QStringLiteral("noltInfoDescriptionRow"));
    m_author = new KeyValueRow(this);
    m_author->setObjectName(QStringLiteral("noltInfoAuthorRow"));
    layout->addWidget(m_heading);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    layout->addWidget(m_author);
    retranslate();
}

// The shown texts are built only in retranslate(), so new values go through it as well.
void NoltInfoForm::setValues(const Values &values) {
    m_values = values;
    retranslate();
}

void NoltInfoForm::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void NoltInfoForm::retranslate() {
    // Gives an empty string when showVisibility is false, leaving the value with a trailing space.
    // For example, a title "Report" with namePublic true shows "Report (" plus the translated
    // "Everyone" plus ")".
    const auto visibility = [this](bool isPublic) {
        if (!m_values.showVisibility)
            return QString();
        return QStringLiteral("(") + (isPublic ? S::labelEveryone() : S::labelCustom()) +
               QStringLiteral(")");
    };
    m_heading->setText(S::noltInfoTitle());
    m_title->setKey(S::labelTitle());
    m_title->setValue(m_values.title + QStringLiteral(" ") + visibility(m_values.namePublic));
    m_description->setKey(S::noltDescriptionLabel());
    m_description->setValue(m_values.description + QStringLiteral(" ") +
                            visibility(m_values.descriptionPublic));
    m_author->setKey(S::labelAuthor());
    m_author->setValue(m_values.author);
}
