// fake_backend_server --port 8443 --cert-dir DIR [--demo | --hostile] [--scale N,M] [--scale-set]
//                     [--fault PATH=KIND ...] [--request-log FILE] [--code CODE] [--token-lifetime SECONDS]
//                     [--keep-picture-addresses]
// Serves the fake backend on 127.0.0.1 until SIGINT or SIGTERM.
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QSocketNotifier>

#include "demo_data.h"
#include "fake_backend.h"
#include "path_fault.h"

namespace {
// Index 0 is the end the event loop watches, index 1 the end the signal handler writes to.
int signalPipe[2];

// A signal handler may call only async-signal-safe functions. write() is one of them, whereas
// QCoreApplication::quit() is not, so the handler passes a byte on and the quitting happens in the
// event loop.
void onSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop; the handler only writes to a pipe,
// which the loop watches.
void quitOnSignals() {
  // When no pair can be made, the handlers stay uninstalled and both signals keep their default
  // action of ending the process.
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] { QCoreApplication::quit(); });
  // Installed last, so that the handler never runs before signalPipe holds open descriptors.
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
}

// Flushes after each line because stdout is block-buffered when it goes to a pipe or file, where a
// script waiting for the line would otherwise not see it.
void printLine(const QString& line) {
  std::fputs(line.toUtf8().append('\n').constData(), stdout);
  std::fflush(stdout);
}

// Reads "N,M": "10,5" gives 10 chats and 5 messages. The outputs may be changed even when the
// result is false; "3,x" leaves 3 and 0 behind.
bool parseScale(const QString& text, int* chats, int* messages) {
  const QStringList parts = text.split(QLatin1Char(','));
  bool chatsOk = false;
  bool messagesOk = false;
  // With any other number of parts both flags stay false, so the text is rejected before the
  // outputs are looked at.
  if (parts.size() == 2) {
    *chats = parts[0].toInt(&chatsOk);
    *messages = parts[1].toInt(&messagesOk);
  }
  return chatsOk && messagesOk && *chats >= 0 && *messages >= 0;
}

// One line per request: method, scheme, path and query, and the body's first
// kilobytes with its size.
QByteArray logLineOf(const fake::RecordedRequest& request) {
  constexpr qsizetype kBodyShown = 4096;
  QByteArray line = request.method.toUtf8() + ' ' + request.scheme.toUtf8() + ' ' + request.path.toUtf8();
  if (!request.query.isEmpty()) line += '?' + request.query.toUtf8();
  if (!request.body.isEmpty()) {
    // Line breaks become spaces so that a request stays on one line of the log. A body of 5000
    // bytes shows its first 4096, followed by "… (5000 bytes)".
    line += ' ' + request.body.left(kBodyShown).replace('\n', ' ');
    if (request.body.size() > kBodyShown) line += "… (" + QByteArray::number(request.body.size()) + " bytes)";
  }
  return line + '\n';
}
}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin when the application object is constructed, so this has to come
  // first. Offscreen lets the server run without a display; a value already set in the environment
  // wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Stand-in for the Tavelo Chat backend on 127.0.0.1"));
  parser.addHelpOption();
  const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on (0: a free one)."),
                                QStringLiteral("PORT"), QStringLiteral("8443"));
  const QCommandLineOption certDir(QStringLiteral("cert-dir"),
                                   QStringLiteral("Folder of the test certificates (made when missing)."),
                                   QStringLiteral("DIR"));
  const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Load the demo users, chats and files."));
  const QCommandLineOption hostile(QStringLiteral("hostile"),
                                   QStringLiteral("Load the demo with markup in every name, title and last message."));
  const QCommandLineOption scale(QStringLiteral("scale"),
                                 QStringLiteral("Add N chats of M messages each for the demo user."),
                                 QStringLiteral("N,M"));
  const QCommandLineOption scaleSet(
      QStringLiteral("scale-set"),
      QStringLiteral("Add the benchmarks' 1,000 chats, one of them of 10,000 messages, for the demo user."));
  const QCommandLineOption fault(QStringLiteral("fault"),
                                 QStringLiteral("Spoil requests to PATH (repeatable; see the README for KIND)."),
                                 QStringLiteral("PATH=KIND"));
  const QCommandLineOption requestLog(QStringLiteral("request-log"),
                                      QStringLiteral("Append a line for every request to FILE."),
                                      QStringLiteral("FILE"));
  const QCommandLineOption code(QStringLiteral("code"), QStringLiteral("Issue CODE as every one-time code."),
                                QStringLiteral("CODE"));
  const QCommandLineOption tokenLifetime(QStringLiteral("token-lifetime"),
                                         QStringLiteral("Access tokens expire after SECONDS (default 3600)."),
                                         QStringLiteral("SECONDS"));
  const QCommandLineOption keepPictureAddresses(
      QStringLiteral("keep-picture-addresses"),
      QStringLiteral("A new profile or group picture replaces the old one at the same address."));
  parser.addOptions(
      {port, certDir, demo, hostile, scale, scaleSet, fault, requestLog, code, tokenLifetime, keepPictureAddresses});
  // Handles --help and unknown options itself by ending the process, so the code below sees only
  // options that were declared above.
  parser.process(application);

  bool portOk = false;
  const uint portNumber = parser.value(port).toUInt(&portOk);
  int chats = 0;
  int messages = 0;
  // The upper limit has to be checked before the cast to quint16 further down, which would turn
  // 70000 into 4464. Port 0 passes. Without --scale, parseScale() is not called and both counts
  // stay 0. Wrong usage exits with 2, a failure while starting with 1.
  if (!portOk || portNumber > 65535 || !parser.isSet(certDir) ||
      (parser.isSet(scale) && !parseScale(parser.value(scale), &chats, &messages))) {
    std::fputs(qPrintable(parser.helpText()), stderr);
    return 2;
  }
  // Faults are parsed before certificates are made or the port is opened, so that a mistyped one
  // ends the program without side effects. They are kept here until the backend can take them.
  std::vector<fake::PathFault> faults;
  for (const QString& text : parser.values(fault)) {
    QString error;
    std::optional<fake::PathFault> pathFault = fake::parsePathFault(text, &error);
    if (!pathFault) {
      std::fprintf(stderr, "--fault %s: %s\n", qPrintable(text), qPrintable(error));
      return 2;
    }
    faults.push_back(std::move(*pathFault));
  }
  // Starts as true because toLongLong() sets it only when --token-lifetime is given.
  bool lifetimeOk = true;
  const qint64 lifetimeSeconds = parser.isSet(tokenLifetime) ? parser.value(tokenLifetime).toLongLong(&lifetimeOk) : 0;
  // A lifetime of 0 is accepted, a negative one is not. An empty --code is refused here rather
  // than being set as the fixed code.
  if (!lifetimeOk || lifetimeSeconds < 0 || (parser.isSet(code) && parser.value(code).isEmpty())) {
    std::fputs(qPrintable(parser.helpText()), stderr);
    return 2;
  }

  fake::FakeBackend backend;
  // Prints each issued code, since the answer to the request for it does not contain it; whoever
  // runs the server reads it from stdout.
  QObject::connect(
      &backend, &fake::FakeBackend::codeIssued,
      [](const QString& userId, const QString& mobile, const QString& channel, const QString& code) {
        printLine(QStringLiteral("one-time code for user %1 (%2, %3): %4").arg(userId, mobile, channel, code));
      });
  fake::CertificateFiles certificates;
  try {
    certificates = fake::ensureCertificates(parser.value(certDir));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  if (!backend.start(certificates, quint16(portNumber))) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", portNumber);
    return 1;
  }
  // --hostile takes precedence when both options are given. The scale options below are
  // independent of this choice and of each other, so their chats can be added on top.
  if (parser.isSet(hostile))
    backend.loadHostileDemoData();
  else if (parser.isSet(demo))
    backend.loadDemoData();
  if (parser.isSet(scale)) backend.loadScaleData(chats, messages);
  if (parser.isSet(scaleSet)) backend.loadScaleSet();
  // Moves each fault's contents out, so the vector must not be read again after this loop.
  for (fake::PathFault& pathFault : faults) backend.injectFault(pathFault.path, std::move(pathFault.fault));
  if (parser.isSet(code)) backend.setFixedCode(parser.value(code));
  // Called only when the option is set, because lifetimeSeconds is 0 otherwise and would displace
  // the default of one hour.
  if (parser.isSet(tokenLifetime)) backend.setAccessTokenLifetime(std::chrono::seconds(lifetimeSeconds));
  backend.state().keepPictureAddresses = parser.isSet(keepPictureAddresses);
  // The observer below captures this by reference, so it must live as long as requests are served;
  // as a local of main() it outlasts exec().
  QFile log(parser.value(requestLog));
  if (parser.isSet(requestLog)) {
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) {
      std::fprintf(stderr, "cannot write the request log %s\n", qPrintable(log.fileName()));
      return 1;
    }
    backend.observeRequests([&log](const fake::RecordedRequest& request) {
      log.write(logLineOf(request));
      // Makes each line readable at once for whoever follows the file, and keeps it from being
      // lost in the buffer if the process is killed.
      log.flush();
    });
  }
  // Comes before the "listening" line, so that a script which waits for that line and then sends
  // SIGTERM finds the handler in place.
  quitOnSignals();
  printLine(QStringLiteral("fake backend listening on %1").arg(backend.httpsBaseUrl()));
  if (parser.isSet(demo) || parser.isSet(hostile) || parser.isSet(scale) || parser.isSet(scaleSet))
    printLine(QStringLiteral("demo user: %1 %2")
                  .arg(QLatin1String(fake::kDemoCountryCode), QLatin1String(fake::kDemoMobile)));
  return application.exec();
}
