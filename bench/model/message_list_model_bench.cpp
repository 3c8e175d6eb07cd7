// MessageListModel following the hub: a conversation of 10,000 messages fed
// in, one message appended to it, and a page of 200 older ones put in front.
// Each case times the hub call twice in the same iteration, once with nobody
// listening (the hub's own work: copying the list, filling in replies) and
// once with the model listening and turning the list into notifications, and
// reports the ratio of the two ("ratio", the model's share on top of the hub).
// The hub writes a log line for every added message: send standard output away.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include <QCoreApplication>

#include "hub/chat_stream_service.h"
#include "lists/message_list_model.h"

namespace {

constexpr int kShown = 10000;
constexpr int kPage = 200;

MessageList conversation(qint64 first, int count) {
  MessageList messages;
  messages.reserve(count);
  for (qint64 i = first; i < first + count; ++i) {
    messageModel m{.messageId = i,
                   .senderId = QString::number(i % 2 ? 17 : 42),
                   .storedMessageText = QStringLiteral("Message %1\\nwith a second line").arg(i),
                   .sentTime = QStringLiteral("2024-03-%1T10:%2:00")
                                   .arg(1 + (i / 500) % 28, 2, 10, QLatin1Char('0'))
                                   .arg(i % 60, 2, 10, QLatin1Char('0')),
                   .messageType = QStringLiteral("TEXT"),
                   .userFullName = i % 2 ? QStringLiteral("Ann Lee") : QStringLiteral("Bo Chan")};
    if (i % 10 < 3) m.replyToMessageId = std::max<qint64>(first, i - 1 - (i * 7919) % 50);
    messages.append(std::make_shared<messageModel>(std::move(m)));
  }
  return messages;
}

// The hub delivers now or in a later step; either way the work is done once this returns.
double timed(const std::function<void()>& call) {
  const auto start = std::chrono::steady_clock::now();
  call();
  QCoreApplication::processEvents();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// `prepare` puts the hub in its starting state, `change` is the timed call.
void compare(benchmark::State& state, const std::function<void()>& prepare, const std::function<void()>& change) {
  ChatStreamService& hub = ChatStreamService::instance();
  double hubAlone = 0;
  double withModel = 0;
  for (auto _ : state) {
    {
      prepare();
      QCoreApplication::processEvents();
      hubAlone += timed(change);
    }
    {
      MessageListModel model(hub);
      prepare();
      QCoreApplication::processEvents();
      const double took = timed(change);
      withModel += took;
      state.SetIterationTime(took / 1000);
      benchmark::DoNotOptimize(model.rowCount());
      hub.setMessages({});
      QCoreApplication::processEvents();
    }
  }
  state.counters["hub_ms"] = hubAlone / double(state.iterations());
  state.counters["with_model_ms"] = withModel / double(state.iterations());
  state.counters["ratio"] = hubAlone > 0 ? withModel / hubAlone : 0;
}

void feedTenThousand(benchmark::State& state) {
  ChatStreamService& hub = ChatStreamService::instance();
  MessageList shown;
  compare(
      state,
      [&] {
        hub.setMessages({});
        shown = conversation(100000, kShown);
      },
      [&] { hub.setMessages(shown, QStringLiteral("42"), ChatType::USER); });
}

void appendOne(benchmark::State& state) {
  ChatStreamService& hub = ChatStreamService::instance();
  qint64 next = 200000;
  compare(
      state, [&] { hub.setMessages(conversation(100000, kShown), QStringLiteral("42"), ChatType::USER); },
      [&] {
        hub.addMessage(std::make_shared<messageModel>(messageModel{
            .messageId = next++, .senderId = QStringLiteral("42"), .storedMessageText = QStringLiteral("new")}));
      });
}

void prependPage(benchmark::State& state) {
  ChatStreamService& hub = ChatStreamService::instance();
  MessageList withPage;
  compare(
      state,
      [&] {
        const MessageList shown = conversation(100000, kShown);
        hub.setMessages(shown, QStringLiteral("42"), ChatType::USER);
        withPage = conversation(100000 - kPage, kPage) + shown;
      },
      [&] { hub.setMessages(withPage, QStringLiteral("42"), ChatType::USER); });
}

}  // namespace

BENCHMARK(feedTenThousand)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(appendOne)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(prependPage)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
