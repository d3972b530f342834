#pragma once

#include <QUrl>
#include <functional>

// Opens a web address in the user's browser. Tests replace the handler to see what
// would have been opened.
class UrlLauncher {
public:
    using Handler = std::function<void(const QUrl &)>;

    // False when no browser could be started for the address.
    static bool launch(const QUrl &url);
    // An empty handler restores the system's browser.
    static void setHandler(Handler handler);
};
