#include "chat/hub_ownership.h"

#include <vector>

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include "hub/chat_stream_service.h"

namespace hub_ownership {
namespace {

struct Open {
  QPointer<QObject> conversation;
  const QObject* key = nullptr;
  std::function<void()> regain;
};

// Oldest first; the last one owns the hub.
std::vector<Open>& opened() {
  static std::vector<Open> list;
  return list;
}

// The conversation handed the hub, or none while a handover waits its turn.
const QObject*& owner() {
  static const QObject* current = nullptr;
  return current;
}

void handOverToTopmost() {
  std::vector<Open>& list = opened();
  while (!list.empty() && list.back().conversation.isNull()) list.pop_back();
  if (list.empty()) return;
  owner() = list.back().key;
  if (list.back().regain) list.back().regain();
}

}  // namespace

void open(QObject* conversation, std::function<void()> regain) {
  opened().push_back(Open{conversation, conversation, std::move(regain)});
  owner() = conversation;
}

void close(QObject* conversation, const std::function<void()>& clearHub) {
  std::vector<Open>& list = opened();
  std::erase_if(list, [conversation](const Open& entry) { return entry.key == conversation; });
  if (owner() != conversation) return;
  owner() = nullptr;
  if (clearHub) clearHub();
  if (!list.empty()) {
    // Posted to the hub after the emissions the closing conversation just
    // caused, which the hub posts to itself too: posted calls keep their order.
    QMetaObject::invokeMethod(
        &ChatStreamService::instance(), [] { handOverToTopmost(); }, Qt::QueuedConnection);
  }
}

bool owns(const QObject* conversation) { return conversation && owner() == conversation; }

}  // namespace hub_ownership
