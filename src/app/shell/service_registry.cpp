/*
 * One function-local registry, made on first call and cleared by its destructor at exit.
 */
#include "shell/service_registry.h"

ServiceRegistry &ServiceRegistry::instance() {
    static ServiceRegistry registry;
    return registry;
}
