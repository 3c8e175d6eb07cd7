// Reading a page of messages into records, against parsing the same bytes with
// QJsonDocument alone: the records should cost at most half as much again as
// the parse. The page is the one the fake backend serves for the newest 2,000
// messages of its benchmark chat (every member the service sends, replies and
// files among them), and it is read the way the client reads an answer: the
// body decoded as text and kept as it came, parsed as an answer of any kind
// (from the bytes it came as), then each element made a record.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "../bench_iterations.h"
#include "api/http_exchange.h"
#include "api/json_answer.h"
#include "backend_state.h"
#include "demo_data.h"
#include "json_views.h"
#include "records/message_model.h"
#include "reply.h"

namespace {

constexpr int kPageSize = 2000;

QByteArray servedPage() {
  fake::BackendState state;
  const fake::ScaleSet set = fake::loadScaleSet(state);
  const fake::Conversation* conversation = state.messages.findDirect(set.ownerId, set.longChatId);
  QJsonArray data;
  if (conversation)
    for (const fake::Message& message : conversation->page(kPageSize, 0))
      data.append(fake::messageJson(message, *conversation, state));
  return fake::Reply::json(fake::succeeded(QStringLiteral("Messages fetched successfully"), data)).body;
}

const QByteArray& page() {
  static const QByteArray bytes = servedPage();
  return bytes;
}

void parseOnly(benchmark::State& state) {
  page();  // made before the clock runs
  for (auto _ : state) {
    QJsonDocument document = QJsonDocument::fromJson(page());
    benchmark::DoNotOptimize(document);
  }
}

void readIntoRecords(benchmark::State& state) {
  const QString contentType = QStringLiteral("application/json; charset=utf-8");
  page();
  for (auto _ : state) {
    const QString body = decodeAnswerBody(page(), contentType);
    const QByteArray utf8 = isUtf8AnswerBody(contentType) ? page() : QByteArray();
    const QJsonArray data = requireJson(parseJsonAnswer(body, utf8)).toObject().value(QLatin1String("data")).toArray();
    QList<messageModel> messages;
    messages.reserve(data.size());
    for (const QJsonValue& element : data) messages.append(messageModel::fromJson(element.toObject()));
    if (messages.size() != kPageSize) state.SkipWithError("the page is not the size asked for");
    benchmark::DoNotOptimize(messages);
  }
}

// The heap in use, in bytes, as the allocator counts it (with each block's own
// overhead).
size_t heapInUse() { return mallinfo2().uordblks; }

// What the records of the page hold once the answer they were read from is
// gone, per record, each made on its own as the client keeps them: the record
// itself and whatever of its texts it does not share with the other records.
void heldPerRecord(benchmark::State& state) {
  page();
  double bytesPerRecord = 0;
  for (auto _ : state) {
    const size_t before = heapInUse();
    QList<std::shared_ptr<messageModel>> messages;
    {
      const QJsonArray data = QJsonDocument::fromJson(page()).object().value(QLatin1String("data")).toArray();
      messages.reserve(data.size());
      for (const QJsonValue& element : data)
        messages.append(std::make_shared<messageModel>(messageModel::fromJson(element.toObject())));
    }
    const size_t list = size_t(messages.capacity()) * sizeof(std::shared_ptr<messageModel>);
    bytesPerRecord = double(heapInUse() - before - list) / double(messages.size());
    benchmark::DoNotOptimize(messages);
  }
  state.counters["heap_bytes_per_record"] = bytesPerRecord;
  state.counters["record_size"] = double(sizeof(messageModel));
}

}  // namespace

BENCHMARK(heldPerRecord)->Iterations(3);
BENCHMARK(parseOnly)->Unit(benchmark::kMillisecond)->Apply(benchIterations);
BENCHMARK(readIntoRecords)->Unit(benchmark::kMillisecond)->Apply(benchIterations);
// The demo's files are drawn (pictures, documents), which takes a GUI application.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
