#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

// Holds the user's language for this run (not stored; starts with "en") and
// installs its message tables when it changes.
class LanguageService : public QObject {
    Q_OBJECT
public:
    explicit LanguageService(QObject *parent = nullptr);

    QString language() const { return m_language; }
    QLocale locale() const { return QLocale(m_language); }

    // Switches to a supported language ("en", "es", "hu"); an unsupported code is ignored.
    void setLanguage(const QString &languageCode);

signals:
    void changed();

private:
    QString m_language;
};
