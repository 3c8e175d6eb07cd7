// One message whose text is long (1 MiB and 8 MiB of mixed script), read from
// its bytes into a record and written back as ordered JSON, against
// QJsonDocument reading and writing the same bytes. Linear work shows as the
// same ratio to the baseline at both sizes, and a time eight times as long.
#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "records/message_model.h"

namespace {

QByteArray messageWithText(qsizetype bytes) {
  const QString piece = QStringLiteral("Plain words, \"quotes\", a tab\t, مرحبا, 😀 and a line end\n");
  QString text;
  text.reserve(bytes);
  while (text.size() < bytes) text += piece;
  const QJsonObject message{{"messageId", 7},      {"senderId", "user-42"}, {"receiverId", "user-17"},
                            {"messageText", text}, {"messageType", "TEXT"}, {"sentTime", "2024-05-01T10:00:00"},
                            {"isDeleted", false},  {"isModified", false},   {"userFullName", "Ann Lee"}};
  return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

void recordRoundTrip(benchmark::State& state) {
  const QByteArray bytes = messageWithText(state.range(0));
  for (auto _ : state) {
    const messageModel record = messageModel::fromJson(QJsonDocument::fromJson(bytes).object());
    benchmark::DoNotOptimize(record.toJson().toJsonBytes());
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

void documentRoundTrip(benchmark::State& state) {
  const QByteArray bytes = messageWithText(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument(QJsonDocument::fromJson(bytes).object()).toJson());
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

}  // namespace

BENCHMARK(documentRoundTrip)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(recordRoundTrip)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
