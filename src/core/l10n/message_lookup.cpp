#include "l10n/s.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// The English table, read straight from the resources: it answers for any id that no installed
// translator knows (no language loaded yet, a program that loads none, or a missing entry).
const QTranslator &englishTable() {
    static const QTranslator *table = [] {
        auto *translator = new QTranslator;
        if (!translator->load(QStringLiteral(":/i18n/halvora_en.qm")))
            qWarning("The English message table is missing from the resources");
        return translator;
    }();
    return *table;
}

// "%n" becomes the count and "%Ln" the count in the current locale's digits, as Qt's own lookup
// does for a translated text.
QString withCount(QString text, int count) {
    if (count < 0)
        return text;
    qsizetype at = 0;
    while ((at = text.indexOf(QLatin1Char('%'), at)) != -1) {
        const bool localised = text.mid(at + 1, 1) == QLatin1String("L");
        const qsizetype marker = at + (localised ? 2 : 1);
        if (marker < text.size() && text.at(marker) == QLatin1Char('n')) {
            const QString number = localised ? QLocale().toString(count) : QString::number(count);
            text.replace(at, marker + 1 - at, number);
            at += number.size();
        } else {
            ++at;
        }
    }
    return text;
}

struct EnglishMessage {
    QString source;
    QStringList forms; // the English plural forms of a counted message
};

// The English .ts file, embedded beside the tables: the list of ids in catalogue order.
struct EnglishCatalogue {
    QStringList ids;
    QHash<QString, EnglishMessage> messages;
};

const EnglishCatalogue &englishCatalogue() {
    static const EnglishCatalogue catalogue = [] {
        EnglishCatalogue read;
        QFile file(QStringLiteral(":/i18n/halvora_en.ts"));
        if (!file.open(QIODevice::ReadOnly))
            return read;
        QXmlStreamReader xml(&file);
        QString id;
        EnglishMessage message;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("message")) {
                if (!id.isEmpty())
                    read.messages.insert(id, message);
                id = xml.attributes().value(QLatin1String("id")).toString();
                message = {};
                read.ids.append(id);
            } else if (xml.name() == QLatin1String("source")) {
                message.source = xml.readElementText();
            } else if (xml.name() == QLatin1String("numerusform")) {
                message.forms.append(xml.readElementText());
            }
        }
        if (!id.isEmpty())
            read.messages.insert(id, message);
        return read;
    }();
    return catalogue;
}

} // namespace

QString S::lookup(const char *id, int count) {
    const QString translated = qtTrId(id, count);
    if (translated != QLatin1String(id))
        return translated;
    const QString english = englishTable().translate(nullptr, id, nullptr, count);
    return english.isEmpty() ? translated : withCount(english, count);
}

QStringList S::keys() {
    return englishCatalogue().ids;
}

QString S::englishText(const QString &key) {
    const EnglishMessage message = englishCatalogue().messages.value(key);
    return message.forms.isEmpty() ? message.source : message.forms.last();
}
