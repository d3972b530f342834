#include "app_frame.h"
#include "diagnostics/platform_non_web.h"
#include "platform/crypto_library.h"
#include "platform/single_instance.h"
#include "shell/app_services.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"
#include "shell/startup_plan.h"
#include "widgets/widget_dialogs.h"

#include "local/instance_communication_helper.h"
#include "providers/open_nolt_provider.h"
#include "screens/open_nolt/open_nolt_content.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <optional>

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

// Runs a short start-up step to its end before the event loop starts.
template <typename T> T awaitBlocking(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}
void awaitBlocking(QCoro::Task<> task) {
    QCoro::waitFor(std::move(task));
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
    InstanceCommunicationHelper handOver;
    std::optional<int> exitStatus;
    runGuarded([&] {
        static SingleInstance instance;
        const StartupPlan plan =
            planStartup(instance.isFirstInstance(), QApplication::arguments().mid(1));
        for (const QString &line : plan.logLines) {
            logLine(line);
        }
        if (plan.exitNow) {
            // The running instance takes the arguments over; a hand-over that could not be
            // written ends this launch with a failure.
            const bool sent = awaitBlocking(handOver.sendArgsToOpenInstance(plan.forwardArguments));
            logLine(QStringLiteral("Closing another instance"));
            exitStatus = sent ? 0 : 1;
            return;
        }
        if (plan.listenForHandOver) {
            // Listening starts before anything else, so a second launch is never lost.
            awaitBlocking(handOver.listenForIncomingMessages());
        }
        // A relative start path means this process's working folder.
        const QString startPath =
            plan.startPath.isEmpty() ? QString() : QFileInfo(plan.startPath).absoluteFilePath();
        installToolkitErrorHook();
        registerAppServices(ServiceRegistry::instance(), startPath);
        Dialogs::setInstance(&dialogs);
        frame = std::make_unique<AppFrame>();
        handOver.setNavigator(frame->navigator());
        OpenNoltProvider *openState = &ServiceRegistry::instance().get<OpenNoltProvider>();
        handOver.setOpenTarget(
            {[openState](const QString &path) { openState->setNoltFilePath(path); },
             [openState] { return openState->isPickerOpened(); },
             [openState] {
                 return OpenNoltContent::loadHandedOver(openState);
             }});
        AppFrame *window = frame.get();
        handOver.setRaiseWindow([window] {
            window->showNormal();
            window->raise();
            window->activateWindow();
        });
        frame->show();
    });
    if (exitStatus) {
        return *exitStatus;
    }
    if (!frame) {
        std::fprintf(stdout, "The application window could not be started\n");
        return 1;
    }
    const int status = QApplication::exec();
    handOver.setNavigator(nullptr);
    handOver.setRaiseWindow({});
    frame.reset();
    Dialogs::setInstance(nullptr);
    ServiceRegistry::instance().clear();
    return status;
}
