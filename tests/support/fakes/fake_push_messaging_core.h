#pragma once

#include "platform/local_push_messaging_core.h"

// The desktop's push core, counting its initialisations; with `token` set its
// token request answers as a platform with push messaging would.
class FakePushMessagingCore : public platform::LocalPushMessagingCore {
 public:
  std::optional<QString> token;
  int initializations = 0;

  QCoro::Task<> initializeApp(config::PushOptions options) override {
    ++initializations;
    return LocalPushMessagingCore::initializeApp(std::move(options));
  }
  QCoro::Task<QString> requestToken() override {
    if (token) return tokenTask(*token);
    return LocalPushMessagingCore::requestToken();
  }

 private:
  static QCoro::Task<QString> tokenTask(QString value) { co_return value; }
};
