#pragma once

#include <memory>

#include "halvora_server.h"

// The test hooks, in builds made with HALVORA_SERVER_TEST_HOOKS and started with
// --test-faults: the fault-injection control under /__faults, the faults it plans, and the bulk
// events route /__events.
std::unique_ptr<ServerExtension> makeTestHooks();
