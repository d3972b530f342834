#include <gtest/gtest.h>

#ifdef HALVORA_TEST_GUI
// The GUI suite runs inside the program's guarded zone, as the program does.
#include "shell/guarded_zone.h"
using TestApplication = GuardedApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <QStandardPaths>

#include <openssl/crypto.h>

int main(int argc, char **argv) {
    // As in the programs: threads that used OpenSSL may still be ending while the process exits,
    // so OpenSSL must not free its global state from an exit handler under them.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
#ifdef HALVORA_TEST_GUI
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // Keep every folder and settings file the code under test asks for away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // No test may reach a public host: code that falls back to the built-in server address is
    // pointed at a closed port of this machine instead. Tests that need a server set their own.
    if (qEnvironmentVariableIsEmpty("HALVORA_SERVER_URL"))
        qputenv("HALVORA_SERVER_URL", "https://127.0.0.1:9");
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("HalvoraVantrelPlusTests"));
    TestApplication::setOrganizationName(QStringLiteral("HalvoraTests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
