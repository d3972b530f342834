#pragma once

#include <string>

// Writes one line to standard error; lines of different threads never mix.
void serverLog(const std::string &line);
