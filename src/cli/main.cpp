#include "console.h"
#include "halvora_cli.h"
#include "platform/crypto_library.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QGuiApplication>

#include <memory>

namespace {

// Qt's own notes (TLS, plugins) stay off the terminal unless HALVORA_DEBUG is set; the client
// reports what matters itself.
void quietMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("HALVORA_DEBUG"))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char *argv[]) {
    keepCryptoLibraryStateUntilExit();
    qInstallMessageHandler(quietMessageHandler);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    std::unique_ptr<QCoreApplication> app;
    if (HalvoraCli::needsGraphics(arguments)) {
        // Fonts and pictures without a display: the client never opens a window.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The same names as the desktop program, so both share the stored server address and the
    // recently opened Nolts.
    QCoreApplication::setApplicationName(QStringLiteral("HalvoraVantrelPlus"));
    QCoreApplication::setOrganizationName(QStringLiteral("Halvora"));

    Console console;
    console.detachStandardOutput();
    HalvoraCli cli(console);
    const int status = QCoro::waitFor(cli.run(QCoreApplication::arguments().mid(1)));
    console.flush();
    return status;
}
