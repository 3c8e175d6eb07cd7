/*
 * Changes how the process takes one signal, where the platform defines it.
 */
#include "support/process_limits.h"

#include <csignal>

namespace process_limits {

void ignoreFileSizeSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace process_limits
