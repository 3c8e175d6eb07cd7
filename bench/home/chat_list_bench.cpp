// The chat list with the fake backend's 1,000 chats, each figure beside its
// yardstick in the same run:
//
// - loadThousand / parseAndPlainList: the chat-list answer from its bytes
//   until a fresh list has painted it (read as the client reads an answer,
//   ordered, into the model, laid out and painted with its avatars), against
//   parsing the same bytes with QJsonDocument and painting a bare QListView
//   of the titles, its rows set to uniform sizes as equal rows are. Bar: 2×.
// - paintRowsAfterJump / paintTitlesAfterJump: a jump to a random place (the
//   same places for both, from a fixed seed) and the list's viewport painted,
//   against a bare QListView of the same titles. Bar: 3×, per row drawn
//   (the counters rows_per_paint and us_per_row). Its counters also say
//   how often an avatar was decoded: once per picture and size while the
//   list was first scrolled through, never while painting.
// - --resident-window: not a benchmark but a program for bench/startup's
//   measure.sh: the two panes of a 1600×1000 window, the 1,000 chats listed
//   beside the 10,000-message conversation, its window titled once both lists
//   are laid out and have been painted at forty places. A child process
//   (--write-answers=FOLDER) makes the two answers from the scale set.
//
// The lists are as large as the list pane of a 1600×1000 two-pane window.
// The timed work of each arm sits in a function named "...Measured", kept out
// of line so that bench/instructions.sh -f '*Measured*' counts just that work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>

#include <malloc.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QProcess>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QStringListModel>
#include <QTemporaryDir>

#include "../bench_iterations.h"
#include "../list_jumps.h"
#include "api/http_exchange.h"
#include "api/json_answer.h"
#include "backend_state.h"
#include "certificates.h"
#include "chat/chat_detail_rules.h"
#include "config/app_config.h"
#include "demo_data.h"
#include "endpoints.h"
#include "fake_backend.h"
#include "home/home_rules.h"
#include "hub/chat_stream_service.h"
#include "json_views.h"
#include "lists/chat_list_model.h"
#include "lists/chat_list_view.h"
#include "lists/message_list_model.h"
#include "lists/message_list_view.h"
#include "lists/message_row_state.h"
#include "look/root_appearance.h"
#include "reply.h"
#include "router.h"
#include "services/picture_cache.h"

namespace {

constexpr int kListWidth = 560;   // 0.35 of 1600, the two-pane layout's first division
constexpr int kListHeight = 936;  // 1000 less the app bar
constexpr int kWindowWidth = 1600;
constexpr int kWindowHeight = 1000;
constexpr unsigned kSeed = 20241217;
constexpr const char* kWindowTitle = "Chat list memory";

using list_jumps::Clock;
using list_jumps::deliver;
using list_jumps::jumpAndPaintMeasured;
using list_jumps::secondsSince;

// The chat-list answer exactly as the backend's endpoint makes it for the set's owner.
QByteArray chatListAnswer(fake::BackendState& state, const QString& ownerId) {
  fake::Router router;
  fake::addChatEndpoints(router);
  const fake::Router::Match match = router.match(QStringLiteral("GET"), QStringLiteral("/api/home/chats"));
  fake::RecordedRequest request;
  request.method = QStringLiteral("GET");
  request.path = QStringLiteral("/api/home/chats");
  fake::Call call{.request = request, .state = state, .tail = match.tail, .caller = state.users.find(ownerId)};
  return match.route ? match.route->handler(call).body : QByteArray();
}

// The whole long conversation as one page, as after paging all of it in.
QByteArray longChatPage(fake::BackendState& state, const fake::ScaleSet& set) {
  QJsonArray data;
  if (const fake::Conversation* conversation = state.messages.findDirect(set.ownerId, set.longChatId))
    for (const fake::Message& message : conversation->page(fake::kScaleSetMessages, 0))
      data.append(fake::messageJson(message, *conversation, state));
  return fake::Reply::json(fake::succeeded(QStringLiteral("Messages fetched successfully"), data)).body;
}

// The fake backend of this process, serving the pictures of the rows; the
// benchmarks take its chat-list answer straight from its endpoint.
class PictureServer {
 public:
  static PictureServer& instance() {
    static PictureServer made;
    return made;
  }
  bool isServing() const { return m_serving; }
  const QByteArray& answer() const { return m_answer; }

 private:
  PictureServer() {
    m_serving = m_backend.start(fake::ensureCertificates(fake::testCertificateDir()));
    if (!m_serving) return;
    config::overrideBackendBaseUrl(m_backend.httpBaseUrl());
    const fake::ScaleSet set = m_backend.loadScaleSet();
    m_answer = chatListAnswer(m_backend.state(), set.ownerId);
  }
  fake::FakeBackend m_backend;
  bool m_serving = false;
  QByteArray m_answer;
};

QList<chatModel> readChats(const QByteArray& bytes) {
  static const QString contentType = QStringLiteral("application/json; charset=utf-8");
  const QJsonValue answer = requireJson(parseJsonAnswer(decodeAnswerBody(bytes, contentType)));
  return ChatListModel::newestFirst(home_rules::chatsFrom(answer).value_or(QList<chatModel>()));
}

QStringList titlesOf(const QJsonDocument& document) {
  QStringList titles;
  const QJsonArray data = document.object().value(QLatin1String("data")).toArray();
  titles.reserve(data.size());
  for (const QJsonValue& chat : data) titles.append(chat.toObject().value(QLatin1String("title")).toString());
  return titles;
}

// The chat list as the home screen shows it.
struct RowList {
  RowList() {
    view.setChatModel(&model);
    view.resize(kListWidth, kListHeight);
    view.show();
  }
  ChatListModel model;
  ChatListView view;
};

// The yardstick: a bare list of texts, its rows of equal height as a list of
// equal rows is set up (without it the list measures every title to lay out).
struct TitleList {
  TitleList() {
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(kListWidth, kListHeight);
    view.show();
  }
  QStringListModel model;
  QListView view;
};

// With CHAT_LIST_BENCH_PICTURES set to a folder, the last painted list of
// each arm is saved there, to see that the arms paint what they should.
void keepPicture(const QImage& picture, const char* name) {
  list_jumps::keepPicture(picture, "CHAT_LIST_BENCH_PICTURES", name);
}

QImage listTarget() { return {kListWidth, kListHeight, QImage::Format_ARGB32_Premultiplied}; }

// What scrolling through the whole list took of the picture cache.
struct PictureWarmth {
  int pictures = 0;       // distinct avatar addresses in the list
  int decodes = 0;        // while the list was scrolled through twice
  bool complete = false;  // every avatar arrived, decoded once
};

void paintEveryRow(RowList& list, QImage& target) {
  QScrollBar* bar = list.view.verticalScrollBar();
  for (int top = 0; top <= bar->maximum() + kListHeight; top += kListHeight / 2) {
    bar->setValue(top);
    list.view.render(&target);
    QCoreApplication::processEvents();
  }
}

// Scrolls a list through every row, lets the avatars it asked for arrive,
// and scrolls through again, so that painting afterwards finds every picture
// in memory. Each avatar is one picture at one size, so the cache should
// have decoded each exactly once.
PictureWarmth warmPictures() {
  static const PictureWarmth warmth = [] {
    PictureWarmth counted;
    if (!PictureServer::instance().isServing()) return counted;
    RowList list;
    list.model.setChats(readChats(PictureServer::instance().answer()));
    QSet<QString> addresses;
    for (int row = 0; row < list.model.rowCount(); ++row)
      if (const QString image = list.model.index(row).data(ChatListModel::ImageRole).toString(); !image.isEmpty())
        addresses.insert(image);
    counted.pictures = int(addresses.size());
    const PictureCache& cache = PictureCache::instance();
    const int before = cache.decodeCount();
    QImage target = listTarget();
    paintEveryRow(list, target);
    QElapsedTimer waited;
    waited.start();
    while (cache.decodeCount() - before < counted.pictures && waited.elapsed() < 120'000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    paintEveryRow(list, target);
    deliver();
    counted.decodes = cache.decodeCount() - before;
    counted.complete = counted.decodes == counted.pictures;
    return counted;
  }();
  return warmth;
}

// --- from the answer's bytes to the list painted

[[gnu::noinline]] void loadMeasured(const QByteArray& bytes, RowList& list, QImage& target) {
  list.model.setChats(readChats(bytes));
  list.view.doItemsLayout();
  list.view.render(&target);
}

void loadThousand(benchmark::State& state) {
  if (!warmPictures().complete) state.SkipWithError("the pictures did not arrive");
  const QByteArray& bytes = PictureServer::instance().answer();
  QImage target = listTarget();
  for (auto _ : state) {
    // A new screen: a new list whose round avatars are cut afresh.
    auto list = std::make_unique<RowList>();
    deliver();
    {
      const CountedScope counted;
      const Clock::time_point start = Clock::now();
      loadMeasured(bytes, *list, target);
      state.SetIterationTime(secondsSince(start));
    }
    if (list->model.rowCount() != fake::kScaleSetChats) state.SkipWithError("the list did not get every chat");
  }
  keepPicture(target, "loaded_rows");
}

[[gnu::noinline]] void parseAndPaintTitlesMeasured(const QByteArray& bytes, TitleList& list, QImage& target) {
  list.model.setStringList(titlesOf(QJsonDocument::fromJson(bytes)));
  list.view.doItemsLayout();
  list.view.render(&target);
}

void parseAndPlainList(benchmark::State& state) {
  const QByteArray& bytes = PictureServer::instance().answer();
  QImage target = listTarget();
  for (auto _ : state) {
    auto list = std::make_unique<TitleList>();
    deliver();
    {
      const CountedScope counted;
      const Clock::time_point start = Clock::now();
      parseAndPaintTitlesMeasured(bytes, *list, target);
      state.SetIterationTime(secondsSince(start));
    }
    if (list->model.rowCount() != fake::kScaleSetChats) state.SkipWithError("the list did not get every title");
  }
  keepPicture(target, "loaded_titles");
}

// --- painting the viewport after a jump

void runJumps(benchmark::State& state, QAbstractItemView& view, const char* name) {
  keepPicture(list_jumps::runJumps(state, view, QSize(kListWidth, kListHeight), kSeed), name);
}

void paintRowsAfterJump(benchmark::State& state) {
  const PictureWarmth warmth = warmPictures();
  if (!warmth.complete) state.SkipWithError("the pictures did not arrive");
  RowList list;
  list.model.setChats(readChats(PictureServer::instance().answer()));
  deliver();
  const int before = PictureCache::instance().decodeCount();
  runJumps(state, list.view, "rows");
  state.counters["pictures"] = warmth.pictures;
  state.counters["decodes_scrolling_twice"] = warmth.decodes;
  state.counters["decodes_while_painting"] = PictureCache::instance().decodeCount() - before;
}

void paintTitlesAfterJump(benchmark::State& state) {
  TitleList list;
  list.model.setStringList(titlesOf(QJsonDocument::fromJson(PictureServer::instance().answer())));
  deliver();
  runJumps(state, list.view, "titles");
}

// --- the window whose resident memory bench/startup/measure.sh reads

// The child that makes the window's data: the chat-list answer and the long
// conversation's page, written to two files in `folder`, so that neither the
// backend's store nor anything it keeps for itself lives in the measured process.
int writeAnswers(const QString& folder) {
  fake::BackendState state;
  const fake::ScaleSet set = fake::loadScaleSet(state);
  QFile chats(folder + QStringLiteral("/chats.json"));
  QFile messages(folder + QStringLiteral("/messages.json"));
  QFile people(folder + QStringLiteral("/people.txt"));
  const bool written = chats.open(QIODevice::WriteOnly) && chats.write(chatListAnswer(state, set.ownerId)) > 0 &&
                       messages.open(QIODevice::WriteOnly) && messages.write(longChatPage(state, set)) > 0 &&
                       people.open(QIODevice::WriteOnly) &&
                       people.write((set.ownerId + QLatin1Char(' ') + set.longChatId).toUtf8()) > 0;
  return written ? 0 : 1;
}

// The answers of writeAnswers, made by a child process.
struct WindowData {
  QByteArray chats;
  QByteArray messages;
  QString me;
  QString partner;
};

std::optional<WindowData> readWindowData() {
  const QTemporaryDir folder;
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write-answers=") + folder.path()});
  if (!child.waitForFinished(120'000) || child.exitCode() != 0) return std::nullopt;
  const auto contents = [&folder](const char* name) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  const QList<QByteArray> people = contents("people.txt").split(' ');
  if (people.size() != 2) return std::nullopt;
  return WindowData{.chats = contents("chats.json"),
                    .messages = contents("messages.json"),
                    .me = QString::fromUtf8(people[0]),
                    .partner = QString::fromUtf8(people[1])};
}

// The two panes with the scale set: the chats on the left, the long
// conversation on the right. The answers are let go, and the heap handed
// back, before the window takes its title, so that what measure.sh reads is
// what the open lists hold.
int residentWindow() {
  ChatListModel chats;
  ChatStreamService& hub = ChatStreamService::instance();
  MessageListModel messages(hub);
  MessageRowState rows;
  QSplitter window;
  auto* chatList = new ChatListView;
  auto* messageList = new MessageListView;
  window.addWidget(chatList);
  window.addWidget(messageList);
  window.setHandleWidth(3);
  window.setWindowTitle(QStringLiteral("Preparing"));
  window.move(10, 10);
  window.resize(kWindowWidth, kWindowHeight);
  window.setSizes({kListWidth, kWindowWidth - kListWidth - 3});
  {
    std::optional<WindowData> data = readWindowData();
    if (!data) {
      std::cerr << "the answers could not be made\n";
      return 1;
    }
    chats.setChats(readChats(data->chats));
    messages.setCurrentUserId(data->me);
    hub.setMessages(chat_detail_rules::readPage(QJsonDocument::fromJson(data->messages).object()), data->partner,
                    ChatType::USER);
  }
  chatList->setChatModel(&chats);
  messageList->setMessageModel(&messages);
  messageList->setRowState(&rows);
  window.show();
  deliver();
  while (messageList->hasRowsToMeasure()) QCoreApplication::processEvents();
  if (messages.rowCount() != fake::kScaleSetMessages || chats.rowCount() != fake::kScaleSetChats) {
    std::cerr << "the lists did not get the whole set\n";
    return 1;
  }
  list_jumps::Jumps jumps(kSeed);
  for (int i = 0; i < 40; ++i) {
    QImage chatTarget(chatList->size(), QImage::Format_ARGB32_Premultiplied);
    QImage messageTarget(messageList->size(), QImage::Format_ARGB32_Premultiplied);
    jumpAndPaintMeasured(*chatList, jumps.next(), chatTarget);
    jumpAndPaintMeasured(*messageList, jumps.next(), messageTarget);
  }
  chatList->scrollToTop();
  messageList->scrollToBottom();
  deliver();
  malloc_trim(0);
  window.setWindowTitle(QString::fromLatin1(kWindowTitle));
  std::cerr << "resident KiB once prepared: " << list_jumps::residentKib() << '\n';
  return QApplication::exec();
}

}  // namespace

BENCHMARK(loadThousand)->Apply(benchIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(parseAndPlainList)->Apply(benchIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(paintRowsAfterJump)->Apply(benchIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(paintTitlesAfterJump)->Apply(benchIterations)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  bool window = false;
  QString answersFolder;
  for (int i = 1; i < argc; ++i) {
    const QByteArray argument(argv[i]);
    window = window || argument == "--resident-window";
    if (argument.startsWith("--write-answers=")) answersFolder = QString::fromLocal8Bit(argument.mid(16));
  }
  // The window is measured on a real display; the benchmarks paint offscreen.
  if (!window || !answersFolder.isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The pictures' disk copies stay out of the user's own cache.
  QTemporaryDir cacheHome;
  qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
  QApplication application(argc, argv);
  RootAppearance::instance().apply(false, 1.0);
  if (!answersFolder.isEmpty()) return writeAnswers(answersFolder);
  if (window) return residentWindow();
  benchmark::Initialize(&argc, argv);
  // Standard output is the client's log; the figures go to standard error.
  benchmark::ConsoleReporter reporter;
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
