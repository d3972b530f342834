#include <csignal>
#include <iostream>

#include <pthread.h>
#include <sys/stat.h>

#include <openssl/crypto.h>

#include "demo_events.h"
#include "halvora_server.h"

int main(int argc, char **argv) {
    // Threads that used OpenSSL may still be ending while the process exits; OpenSSL must not
    // free its global state from an exit handler under them (a heap corruption at exit).
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    bool wantsHelp = false;
    const auto options = parseServerOptions(args, error, wantsHelp);
    if (!options) {
        if (wantsHelp) {
            std::cout << serverUsage();
            return 0;
        }
        std::cerr << "halvora-server: " << error << '\n' << serverUsage();
        return 2;
    }
    if (options->seedDemoEvents) {
        try {
            const int added = seedDemoEvents(options->dataDir, std::cout);
            std::cout << "demo events added: " << added << '\n';
            return 0;
        } catch (const std::exception &e) {
            std::cerr << "halvora-server: " << e.what() << '\n';
            return 1;
        }
    }
    // INT and TERM are taken by sigwait below; the server's threads inherit the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    umask(077); // the data folder holds secrets

    HalvoraServer server(*options);
    try {
        server.start();
    } catch (const std::exception &e) {
        std::cerr << "halvora-server: " << e.what() << '\n';
        return 1;
    }
    std::cout << "listening: " << server.listenUrl() << '\n';
    if (server.baseUrl() != server.listenUrl()) {
        std::cout << "links point at: " << server.baseUrl() << '\n';
    }
    if (!server.certificatePath().empty()) {
        std::cout << "certificate: " << server.certificatePath() << '\n';
    }
    for (const auto &user : server.demoUsers()) {
        std::string permissions;
        for (const auto &permission : user.permissions) {
            permissions += (permissions.empty() ? "" : ",") + permission;
        }
        std::cout << "demo user: " << user.email << " password: " << user.password
                  << " permissions: " << (permissions.empty() ? "none" : permissions) << '\n';
    }
    std::cout.flush();
    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
