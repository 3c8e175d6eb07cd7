/*
 * Keeps one registry for the process, built by the first call.
 */
#include "support/service_registry.h"

ServiceRegistry& ServiceRegistry::instance() {
  static ServiceRegistry registry;
  return registry;
}
