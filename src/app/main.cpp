#include "app_frame.h"
#include "core/app_services.h"
#include "core/guarded_zone.h"
#include "core/service_registry.h"
#include "core/startup_plan.h"
#include "core/widget_dialogs.h"
#include "platform/crypto_library.h"
#include "platform/single_instance.h"
#include "services/platform_non_web.h"

#include <QStringList>
#include <cstdio>
#include <memory>

namespace {

// Writes one line to the diagnostic log; a log that cannot be written is reported
// on standard output and the program goes on.
void logLine(const QString &text) {
    try {
        appendLogEntry(text);
    } catch (const std::exception &error) {
        std::fprintf(stdout, "Diagnostic log unavailable: %s\n", error.what());
    }
}

} // namespace

int main(int argc, char *argv[]) {
    keepCryptoLibraryStateUntilExit();
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("HalvoraVantrelPlus"));
    QApplication::setOrganizationName(QStringLiteral("Halvora"));
    // Ties the window to the installed desktop entry (its name and icon in the shell).
    QGuiApplication::setDesktopFileName(QStringLiteral("halvora-vantrel"));

    std::unique_ptr<AppFrame> frame;
    WidgetDialogs dialogs;
    bool exitNow = false;
    runGuarded([&] {
        static SingleInstance instance;
        const StartupPlan plan =
            planStartup(instance.isFirstInstance(), QApplication::arguments().mid(1));
        for (const QString &line : plan.logLines) {
            logLine(line);
        }
        if (plan.exitNow) {
            // Handing plan.forwardArguments to the running instance joins here.
            exitNow = true;
            return;
        }
        const QString startPath = plan.startPath;
        installToolkitErrorHook();
        registerAppServices(ServiceRegistry::instance(), startPath);
        Dialogs::setInstance(&dialogs);
        frame = std::make_unique<AppFrame>();
        frame->show();
    });
    if (exitNow) {
        return 0;
    }
    if (!frame) {
        std::fprintf(stdout, "The application window could not be started\n");
        return 1;
    }
    const int status = QApplication::exec();
    frame.reset();
    Dialogs::setInstance(nullptr);
    ServiceRegistry::instance().clear();
    return status;
}
