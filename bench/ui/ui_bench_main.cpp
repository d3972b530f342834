#include "platform/crypto_library.h"
#include "shell/app_services.h"
#include "shell/service_registry.h"

#include <QApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

// The screens drawn offscreen (unless a display is asked for), with the program's services
// registered as at start-up; folders and settings are the test ones, never the user's.
int main(int argc, char **argv) {
    keepCryptoLibraryStateUntilExit();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    registerAppServices(ServiceRegistry::instance(), QString());
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    ServiceRegistry::instance().clear();
    return 0;
}
