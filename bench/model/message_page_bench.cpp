// Reading a page of messages into records, against parsing the same bytes with
// QJsonDocument alone: the records should cost at most as much again as the parse.
#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "records/message_model.h"

namespace {

// A page as the service sends it: 60 % texts, 20 % replies, 20 % files.
QByteArray messagePage(int count) {
  QJsonArray data;
  for (int i = 0; i < count; ++i) {
    QJsonObject m{{"messageId", 100000 + i},
                  {"senderId", i % 2 ? "user-17" : "user-42"},
                  {"receiverId", i % 2 ? "user-42" : "user-17"},
                  {"groupId", QJsonValue::Null},
                  {"messageText", QStringLiteral("Message number %1 with a little text\\nand a second line").arg(i)},
                  {"sentTime", "2024-05-01T10:00:00.123"},
                  {"deliveredTime", "2024-05-01T10:00:01.456"},
                  {"readTime", QJsonValue::Null},
                  {"messageType", "TEXT"},
                  {"isDeleted", false},
                  {"isModified", false},
                  {"userFullName", i % 2 ? "Ann Lee" : "Bo Chan"},
                  {"senderProfileThumbnail", "/uploads/thumbs/user.png"}};
    switch (i % 5) {
      case 3:
        m["replyToMessageId"] = 100000 + i - 3;
        m["replyToSenderName"] = "Bo Chan";
        m["replyToMessageText"] = "The quoted text";
        m["replyToMessageType"] = "TEXT";
        break;
      case 4:
        m["messageType"] = "DOCUMENT";
        m["fileName"] = QStringLiteral("report-%1.pdf").arg(i);
        m["filePath"] = QStringLiteral("/uploads/files/report-%1.pdf").arg(i);
        m["fileSize"] = 123456 + i;
        m["fileMimeType"] = "application/pdf";
        m["fileUrlServer1"] = QStringLiteral("/s1/report-%1.pdf").arg(i);
        break;
      default: break;
    }
    data.append(m);
  }
  return QJsonDocument(QJsonObject{{"success", true}, {"message", "ok"}, {"data", data}})
      .toJson(QJsonDocument::Compact);
}

const QByteArray& page() {
  static const QByteArray bytes = messagePage(2000);
  return bytes;
}

void parseOnly(benchmark::State& state) {
  for (auto _ : state) {
    QJsonDocument document = QJsonDocument::fromJson(page());
    benchmark::DoNotOptimize(document);
  }
}

void readIntoRecords(benchmark::State& state) {
  for (auto _ : state) {
    const QJsonArray data = QJsonDocument::fromJson(page()).object().value(QLatin1String("data")).toArray();
    QList<messageModel> messages;
    messages.reserve(data.size());
    for (const QJsonValue& element : data) messages.append(messageModel::fromJson(element.toObject()));
    benchmark::DoNotOptimize(messages);
  }
}

}  // namespace

BENCHMARK(parseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(readIntoRecords)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
