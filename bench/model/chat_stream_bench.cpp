// ChatStreamService::setMessages with reply enrichment at 10,000 and 100,000
// messages, 30 % of them replies: ten times the messages should take at most
// twelve times as long. Two yardsticks run beside it: the same call with the
// records evicted from the processor caches first, and a bare pass that only
// reads every record once, which shows how much of any growth beyond ten
// times the memory hierarchy adds by itself. For instruction counts, which
// the caches do not move, the two sizes also run as benchmarks of their own
// (setTenThousand, setHundredThousand), the call alone counted:
//
//   bench/instructions.sh -s -f '*Measured*' build/bench/bench/chat_stream_bench
//     setHundredThousand setTenThousand 3
#include <benchmark/benchmark.h>

#include <vector>

#include <QCoreApplication>

#include "../bench_iterations.h"
#include "hub/chat_stream_service.h"

namespace {

// A conversation as the service pages it in: most replies quote one of the
// fifty messages before them, one in ten quotes a message that comes later.
// No reply carries its sender's name, so every one is filled in from the cache.
MessageList conversation(qint64 count) {
  MessageList messages;
  messages.reserve(count);
  for (qint64 i = 0; i < count; ++i) {
    messageModel m{.messageId = 1000 + i,
                   .senderId = QString::number(i % 2 ? 17 : 42),
                   .storedMessageText = QStringLiteral("Message %1\\nwith a second line").arg(i),
                   .messageType = QStringLiteral("TEXT"),
                   .userFullName = i % 2 ? QStringLiteral("Ann Lee") : QStringLiteral("Bo Chan")};
    if (i % 10 < 3) {
      const qint64 distance = 1 + (i * 7919) % 50;
      const qint64 quoted = i % 30 == 0 ? i + distance : i - distance;
      m.replyToMessageId = 1000 + std::clamp<qint64>(quoted, 0, count - 1);
    }
    messages.append(std::make_shared<messageModel>(std::move(m)));
  }
  return messages;
}

// Streams through more memory than any cache holds.
void evictCaches() {
  static std::vector<char> junk(128 << 20, 1);
  for (size_t i = 0; i < junk.size(); i += 64) junk[i] = static_cast<char>(junk[i] + 1);
  benchmark::ClobberMemory();
}

void runSetMessages(benchmark::State& state, bool cold) {
  ChatStreamService& hub = ChatStreamService::instance();
  for (auto _ : state) {
    state.PauseTiming();
    MessageList messages = conversation(state.range(0));
    if (cold) evictCaches();
    state.ResumeTiming();
    hub.setMessages(std::move(messages), QStringLiteral("17"), ChatType::USER);
    state.PauseTiming();
    hub.setMessages({});
    // The hub delivers its lists in a later step; letting them go here keeps
    // each round's records from piling up in the queue.
    QCoreApplication::sendPostedEvents(&hub);
    state.ResumeTiming();
  }
}

void setMessagesWithReplies(benchmark::State& state) { runSetMessages(state, false); }
void setMessagesWithRepliesFromColdCaches(benchmark::State& state) { runSetMessages(state, true); }

[[gnu::noinline]] void setMessagesMeasured(ChatStreamService& hub, MessageList messages) {
  hub.setMessages(std::move(messages), QStringLiteral("17"), ChatType::USER);
}

void runCountedSetMessages(benchmark::State& state, qint64 count) {
  ChatStreamService& hub = ChatStreamService::instance();
  for (auto _ : state) {
    state.PauseTiming();
    MessageList messages = conversation(count);
    state.ResumeTiming();
    {
      const CountedScope counted;
      setMessagesMeasured(hub, std::move(messages));
    }
    state.PauseTiming();
    hub.setMessages({});
    QCoreApplication::sendPostedEvents(&hub);
    state.ResumeTiming();
  }
}

void setTenThousand(benchmark::State& state) { runCountedSetMessages(state, 10000); }
void setHundredThousand(benchmark::State& state) { runCountedSetMessages(state, 100000); }

void readEveryRecordOnce(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    MessageList messages = conversation(state.range(0));
    state.ResumeTiming();
    qint64 sum = 0;
    for (const MessagePtr& m : std::as_const(messages))
      sum += m->messageId.value_or(0) + m->replyToMessageId.value_or(0);
    benchmark::DoNotOptimize(sum);
    state.PauseTiming();
    messages.clear();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(setMessagesWithReplies)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(setMessagesWithRepliesFromColdCaches)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(readEveryRecordOnce)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->MinTime(0.05);
BENCHMARK(setTenThousand)->Apply(benchIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(setHundredThousand)->Apply(benchIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
