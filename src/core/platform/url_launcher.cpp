/*
 * Opens an address through the process-wide handler when one is set, always reporting success
 * then, and otherwise through QDesktopServices, whose result it returns.
 */
#include "platform/url_launcher.h"

#include <QDesktopServices>

namespace {

UrlLauncher::Handler &handler() {
    static UrlLauncher::Handler current;
    return current;
}

} // namespace

bool UrlLauncher::launch(const QUrl &url) {
    if (handler()) {
        handler()(url);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

void UrlLauncher::setHandler(Handler handler) {
    ::handler() = std::move(handler);
}
