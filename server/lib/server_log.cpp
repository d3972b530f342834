/*
 * Serializes all stderr writes through one function-local mutex shared by every caller.
 */
#include "server_log.h"

#include <iostream>
#include <mutex>

void serverLog(const std::string &line) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::cerr << line << '\n';
}
