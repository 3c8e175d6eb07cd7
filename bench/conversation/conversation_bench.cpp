// The conversation's list, each figure beside its yardstick in the same run:
//
// - paintBubblesAfterJump / paintPlainLinesAfterJump: 10,000 messages, a jump
//   to a random place (the same places for both, from a fixed seed), then the
//   whole 1280×720 list painted: MessageListView with its bubbles against a
//   bare QListView showing the same texts as plain lines. Bar: 3×.
// - openTwoThousand / parseTwoThousand: a page of 2,000 messages handed from
//   the hub to a fresh list until that list is painted, against reading the
//   same page from its bytes into records. Bar: 2×.
// - prependOlderPage / parseOlderPage: a list holding the newest 9,800 of
//   10,000 messages, scrolled to its oldest, takes the older page of 200
//   through the model, lays itself out keeping the rows in sight where they
//   were and measures them, as paging back does; against reading the same
//   page of 200 from its bytes into records. Bar: 2×. Beside it
//   prependOlderPageAndPaint, the same step followed by one paint of the
//   whole list, as a list on screen repaints after each page.
// - residentMemory: a list with 1,000 and one with 10,000 messages, each in a
//   process of its own that jumps through the list, paints it and reports its
//   resident memory. Bar: 20 MiB between the two.
//
// The timed work of each arm sits in a function named "...Measured", kept out
// of line so that bench/instructions.sh -f '*Measured*' counts just that work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>

#include <malloc.h>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QProcess>
#include <QStringListModel>

#include "../bench_iterations.h"
#include "../list_jumps.h"
#include "chat/chat_detail_rules.h"
#include "conversation_data.h"
#include "hub/chat_stream_service.h"
#include "lists/message_list_model.h"
#include "lists/message_list_view.h"
#include "lists/message_row_state.h"
#include "look/root_appearance.h"
#include "look/shadow_spec.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kLong = 10000;
constexpr int kOpened = 2000;
constexpr int kOlderPage = 200;
constexpr unsigned kSeed = 20240501;
constexpr const char* kResidentMark = "resident KiB: ";

using list_jumps::Clock;
using list_jumps::deliver;
using list_jumps::jumpAndPaintMeasured;
using list_jumps::residentKib;
using list_jumps::secondsSince;

MessageList readPage(const QByteArray& bytes) {
  return chat_detail_rules::readPage(QJsonDocument::fromJson(bytes).object());
}

// Lets the list measure, while idle, the rows it laid out from estimates.
void measureAll(const MessageListView& view) {
  deliver();
  while (view.hasRowsToMeasure()) QCoreApplication::processEvents();
}

// The list as the conversation screen shows it: model, per-row state and view.
struct BubbleList {
  explicit BubbleList(ChatStreamService& hub, const QString& me) : model(hub) {
    model.setCurrentUserId(me);
    view.setMessageModel(&model);
    view.setRowState(&rows);
    view.resize(kWidth, kHeight);
    view.show();
  }
  MessageListModel model;
  MessageRowState rows;
  MessageListView view;
};

// The texts of `messages` as single lines, as a bare list would show them.
QStringList plainLines(const MessageList& messages) {
  QStringList lines;
  lines.reserve(messages.size());
  for (const MessagePtr& m : messages)
    lines.append(m->messageText().value_or(QString()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
  return lines;
}

const conversation_data::Conversation& longConversation() {
  static const conversation_data::Conversation made = conversation_data::make(kLong);
  return made;
}

const conversation_data::Conversation& openedConversation() {
  static const conversation_data::Conversation made = conversation_data::make(kOpened);
  return made;
}

// With CONVERSATION_BENCH_PICTURES set to a folder, the last painted list of
// each arm is saved there, to see that the arms paint what they should.
void runJumps(benchmark::State& state, QAbstractItemView& view, const char* name) {
  list_jumps::keepPicture(list_jumps::runJumps(state, view, QSize(kWidth, kHeight), kSeed),
                          "CONVERSATION_BENCH_PICTURES", name);
}

void paintBubblesAfterJump(benchmark::State& state) {
  ChatStreamService& hub = ChatStreamService::instance();
  const conversation_data::Conversation& conversation = longConversation();
  BubbleList list(hub, conversation.me);
  hub.setMessages(readPage(conversation.page), conversation.partner, ChatType::USER);
  deliver();
  if (list.model.rowCount() != kLong) state.SkipWithError("the list did not get every message");
  measureAll(list.view);
  runJumps(state, list.view, "bubbles");
  hub.setMessages({});
  deliver();
}

void paintPlainLinesAfterJump(benchmark::State& state) {
  QStringListModel model(plainLines(readPage(longConversation().page)));
  QListView view;
  view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  view.setModel(&model);
  view.resize(kWidth, kHeight);
  view.show();
  deliver();
  runJumps(state, view, "plain_lines");
}

// The hub's list arrives at a list that has just been opened, is laid out and painted.
[[gnu::noinline]] void openMeasured(MessageListView& view, QImage& target) {
  QCoreApplication::processEvents();  // the hub's emission reaches the model
  view.doItemsLayout();
  view.render(&target);
}

void openTwoThousand(benchmark::State& state) {
  ChatStreamService& hub = ChatStreamService::instance();
  const conversation_data::Conversation& conversation = openedConversation();
  QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // A new screen: a new list with empty caches, records read afresh.
    auto list = std::make_unique<BubbleList>(hub, conversation.me);
    deliver();
    hub.setMessages(readPage(conversation.page), conversation.partner, ChatType::USER);
    {
      const CountedScope counted;
      const Clock::time_point start = Clock::now();
      openMeasured(list->view, target);
      state.SetIterationTime(secondsSince(start));
    }
    if (list->model.rowCount() != kOpened) state.SkipWithError("the list did not get every message");
    hub.setMessages({});
    deliver();
  }
}

// The same page from its bytes into records, the way the conversation reads it.
[[gnu::noinline]] MessageList parseMeasured(const QByteArray& bytes) { return readPage(bytes); }

// Each iteration `bytes` read into records, which must come to `count`.
void runParse(benchmark::State& state, const QByteArray& bytes, qsizetype count) {
  for (auto _ : state) {
    MessageList records;
    {
      const CountedScope counted;
      const Clock::time_point start = Clock::now();
      records = parseMeasured(bytes);
      state.SetIterationTime(secondsSince(start));
    }
    if (records.size() != count) state.SkipWithError("the page did not read");
    benchmark::DoNotOptimize(records);
  }
}

void parseTwoThousand(benchmark::State& state) { runParse(state, openedConversation().page, kOpened); }

// The oldest 200 of the long conversation as the answer to one older page.
const QByteArray& olderPage() {
  static const QByteArray page = [] {
    const QJsonObject whole = QJsonDocument::fromJson(longConversation().page).object();
    QJsonObject older = whole;
    older[QStringLiteral("data")] =
        QJsonArray::fromVariantList(whole.value(QStringLiteral("data")).toArray().toVariantList().mid(0, kOlderPage));
    return QJsonDocument(older).toJson(QJsonDocument::Compact);
  }();
  return page;
}

// The older page reaches a list scrolled to its oldest message: the model
// takes it in, and the list lays itself out once, keeping the rows in sight
// where they were and measuring them, as its delayed layout does.
[[gnu::noinline]] void prependMeasured(MessageListView& view, QImage&) {
  QCoreApplication::sendPostedEvents(&ChatStreamService::instance(), QEvent::MetaCall);  // the hub's emission
  view.doItemsLayout();
}

// The same, then one paint of the list, as a list on screen does for each
// page. (The window system's own paint of the shown list, which would paint
// it a second time, waits until after.)
[[gnu::noinline]] void prependAndPaintMeasured(MessageListView& view, QImage& target) {
  QCoreApplication::sendPostedEvents(&ChatStreamService::instance(), QEvent::MetaCall);  // the hub's emission
  view.render(&target);                                                                  // lays the list out first
}

using PrependStep = void (*)(MessageListView&, QImage&);

void runPrepend(benchmark::State& state, PrependStep step) {
  ChatStreamService& hub = ChatStreamService::instance();
  const conversation_data::Conversation& conversation = longConversation();
  const MessageList all = readPage(conversation.page);
  const MessageList held = all.mid(kOlderPage);
  BubbleList list(hub, conversation.me);
  hub.setMessages(held, conversation.partner, ChatType::USER);
  measureAll(list.view);
  QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // Records read afresh, as each page is: no row of the page was measured before.
    MessageList paged = readPage(olderPage()) + held;
    list.view.scrollToTop();
    list.view.render(&target);
    const MessagePtr topInSight = list.model.messageAt(list.view.indexAt(QPoint(0, 0)).row());
    hub.setMessages(std::move(paged), conversation.partner, ChatType::USER);
    {
      const CountedScope counted;
      const Clock::time_point start = Clock::now();
      step(list.view, target);
      state.SetIterationTime(secondsSince(start));
    }
    if (list.model.rowCount() != kLong) state.SkipWithError("the list did not get the older page");
    if (list.model.messageAt(list.view.indexAt(QPoint(0, 0)).row()) != topInSight)
      state.SkipWithError("the rows in sight moved");
    hub.setMessages(held, conversation.partner, ChatType::USER);
    deliver();
  }
  hub.setMessages({});
  deliver();
}

void prependOlderPage(benchmark::State& state) { runPrepend(state, prependMeasured); }
void prependOlderPageAndPaint(benchmark::State& state) { runPrepend(state, prependAndPaintMeasured); }

void parseOlderPage(benchmark::State& state) { runParse(state, olderPage(), kOlderPage); }

// A child's resident memory after opening `count` messages, in KiB.
qint64 residentOfChild(int count) {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--resident-child=%1").arg(count)});
  if (!child.waitForFinished(300'000) || child.exitCode() != 0) return -1;
  // Standard output also carries the list's log lines.
  const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
  for (auto line = lines.crbegin(); line != lines.crend(); ++line)
    if (line->startsWith(kResidentMark)) return line->mid(qsizetype(std::strlen(kResidentMark))).toLongLong();
  return -1;
}

void residentMemory(benchmark::State& state) {
  double small = 0;
  double large = 0;
  for (auto _ : state) {
    const qint64 thousand = residentOfChild(kLong / 10);
    const qint64 tenThousand = residentOfChild(kLong);
    if (thousand < 0 || tenThousand < 0) {
      state.SkipWithError("a child process failed");
      return;
    }
    small += double(thousand);
    large += double(tenThousand);
  }
  const double n = double(state.iterations()) * 1024;
  state.counters["thousand_mib"] = small / n;
  state.counters["ten_thousand_mib"] = large / n;
  state.counters["difference_mib"] = (large - small) / n;
}

// The child: the conversation open with `count` messages, as after paging them
// all in, then forty jumps through the list, each painted. The service's
// answer and the fake backend that made it are let go first, and the heap is
// handed back to the system before measuring, so that what is counted is what
// the open conversation holds, not what the allocator kept of the set-up.
int residentChild(int count) {
  qint64 resident = 0;
  {
    ChatStreamService& hub = ChatStreamService::instance();
    QString me;
    QString partner;
    MessageList records;
    {
      const conversation_data::Conversation conversation = conversation_data::make(count);
      me = conversation.me;
      partner = conversation.partner;
      records = readPage(conversation.page);
    }
    BubbleList list(hub, me);
    hub.setMessages(std::move(records), partner, ChatType::USER);
    measureAll(list.view);
    if (list.model.rowCount() != count) return 1;
    QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    list_jumps::Jumps jumps(kSeed);
    for (int i = 0; i < 40; ++i) jumpAndPaintMeasured(list.view, jumps.next(), target);
    deliver();
    malloc_trim(0);
    resident = residentKib();
  }
  std::printf("%s%lld\n", kResidentMark, static_cast<long long>(resident));
  std::printf("shadow KiB kept: %lld\n", static_cast<long long>(ShadowSpec::keptBytes() / 1024));
  return 0;
}

}  // namespace

BENCHMARK(paintBubblesAfterJump)->Apply(benchIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(paintPlainLinesAfterJump)->Apply(benchIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(openTwoThousand)->Apply(benchIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(parseTwoThousand)->Apply(benchIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(prependOlderPage)->Apply(benchIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(prependOlderPageAndPaint)->Apply(benchIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(parseOlderPage)->Apply(benchIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(residentMemory)->Iterations(3)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  RootAppearance::instance().apply(false, 1.0);
  for (int i = 1; i < argc; ++i) {
    const QByteArray argument(argv[i]);
    if (argument.startsWith("--resident-child=")) return residentChild(argument.mid(17).toInt());
  }
  benchmark::Initialize(&argc, argv);
  // Standard output is the client's log (a line for every quoted message laid
  // out); the figures go to standard error.
  benchmark::ConsoleReporter reporter;
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
