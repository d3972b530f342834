#pragma once

#include <QWidget>

class QLabel;

// A key in bold followed by ":", then its value in a larger plain text, on one line.
class KeyValueRow : public QWidget {
    Q_OBJECT
public:
    explicit KeyValueRow(QWidget *parent = nullptr);
    void setKey(const QString &key);
    void setValue(const QString &value);
    QString value() const;

private:
    QLabel *m_key;
    QLabel *m_value;
};

// The heading "NOLT information" and the title, description and author of a Nolt, each title
// and description followed by its visibility in parentheses when showVisibility is true.
class NoltInfoForm : public QWidget {
    Q_OBJECT
public:
    struct Values {
        QString title;
        QString description;
        QString author;
        bool namePublic = false;
        bool descriptionPublic = false;
        bool showVisibility = true;
    };

    explicit NoltInfoForm(QWidget *parent = nullptr);
    void setValues(const Values &values);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    Values m_values;
    QLabel *m_heading;
    KeyValueRow *m_title;
    KeyValueRow *m_description;
    KeyValueRow *m_author;
};
