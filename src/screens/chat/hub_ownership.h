#pragma once

#include <functional>

class QObject;

// Which open conversation the hub belongs to. The hub holds one list, yet a
// conversation may open on top of another (from a profile or a shared group):
// the one opened last owns the hub, and only the owner reads the hub's lists
// and writes into it. When the owner closes, the one beneath takes the hub
// back, after the closing one's last emission has gone by, so that nothing of
// the closed conversation reaches it.
namespace hub_ownership {

// `conversation` opens and owns the hub from now on. `regain` runs when it
// owns the hub again after a conversation above it closed.
void open(QObject* conversation, std::function<void()> regain);
// `conversation` closes; when it owned the hub, `clearHub` runs first (the
// hub's closing emissions), then the one beneath takes the hub back.
void close(QObject* conversation, const std::function<void()>& clearHub);
bool owns(const QObject* conversation);

}  // namespace hub_ownership
