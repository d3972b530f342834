/*
 * Keeps the installed Dialogs implementation in one unowned global pointer and gives default
 * bodies for the optional dialogs: no save path, the first picked file, and no PDF preview.
 */
#include "platform/dialogs.h"

namespace {
Dialogs *g_dialogs = nullptr;
}

Dialogs *Dialogs::instance() {
    return g_dialogs;
}

void Dialogs::setInstance(Dialogs *dialogs) {
    g_dialogs = dialogs;
}

QCoro::Task<std::optional<QString>> Dialogs::askSavePath(QString, QString, QString, QString) {
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> Dialogs::pickFile(QString title, QString extension) {
    Q_UNUSED(extension)
    const QStringList picked = co_await pickFiles(title);
    if (picked.isEmpty())
        co_return std::nullopt;
    co_return picked.first();
}

QCoro::Task<> Dialogs::showPdfPreview(QByteArray bytes, QString title, QString saveName) {
    Q_UNUSED(bytes)
    Q_UNUSED(title)
    Q_UNUSED(saveName)
    co_return;
}
