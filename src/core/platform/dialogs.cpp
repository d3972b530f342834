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
