/*
 * Listens for the session's end with the navigator as the connection's context, so the captured
 * reference cannot outlive the navigator.
 */
#include "shell/session_end_route.h"

#include "api/token_manager.h"
#include "navigation/navigator.h"

void returnToLoginOnSessionEnd(Navigator& navigator) {
  QObject::connect(&TokenManager::instance(), &TokenManager::sessionEnded, &navigator, [&navigator] {
    if (navigator.currentRouteName() != QLatin1String("/login")) navigator.replaceAll(QStringLiteral("/login"));
  });
}
