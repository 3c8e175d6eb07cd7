// What the request pipeline costs: 1,000 sequential GETs through
// ApiClient::callApi against the same GETs sent with a bare
// QNetworkAccessManager whose answers are parsed as JSON too, both to a fake
// backend on loopback over HTTPS. The backend is a child process (this
// program run with --serve), so that neither its work nor its thread is
// counted, by time or by instructions (bench/instructions.sh counts this
// process only). Compare the arms over many repetitions in random order:
//
//   request_pipeline_bench --benchmark_repetitions=20
//     --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//
// The pipeline's log lines are written as always, but to /dev/null; the
// report goes to the original standard output (--benchmark_out still works).
#include <cstdio>
#include <iostream>
#include <memory>

#include <unistd.h>
#include <ext/stdio_filebuf.h>

#include <benchmark/benchmark.h>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include "../bench_iterations.h"
#include "api/api_client.h"
#include "config/app_config.h"
#include "fake_backend.h"
#include "network/network_service.h"
#include "platform/preference_keys.h"
#include "platform/preference_store.h"
#include "platform/preferences.h"
#include "platform/system_connectivity.h"
#include "support/service_registry.h"
#include "support/tls_trust.h"

namespace {

constexpr int kRequests = 1000;

// What both ways of sending need; set up once by main.
struct Target {
  QString url;
  QByteArray accessToken;
};
Target target;

QNetworkAccessManager& bareClient() {
  static QNetworkAccessManager* manager = new QNetworkAccessManager;  // lives until exit, like the pipeline's
  return *manager;
}

QCoro::Task<> getThroughPipeline(QString url) {
  for (int i = 0; i < kRequests; ++i) {
    const QJsonValue answer = co_await ApiClient::callApi(QStringLiteral("GET"), url, true);
    benchmark::DoNotOptimize(answer);
  }
}

// Returns the status of the last answer.
QCoro::Task<int> getDirectly(QString url, QByteArray accessToken, int count) {
  QNetworkRequest request{QUrl(url)};
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  request.setRawHeader("Authorization", "Bearer " + accessToken);
  int status = 0;
  for (int i = 0; i < count; ++i) {
    QNetworkReply* reply = bareClient().get(request);
    if (reply->isRunning()) co_await qCoro(reply).waitForFinished();
    status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The pipeline parses every answer; so does this arm.
    const QJsonDocument body = QJsonDocument::fromJson(reply->readAll());
    benchmark::DoNotOptimize(body);
    reply->deleteLater();
  }
  co_return status;
}

void BM_ThroughPipeline(benchmark::State& state) {
  for (auto _ : state) {
    try {
      QCoro::waitFor(getThroughPipeline(target.url));
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_BareClient(benchmark::State& state) {
  for (auto _ : state) {
    const int status = QCoro::waitFor(getDirectly(target.url, target.accessToken, kRequests));
    if (status != 200) {
      state.SkipWithError("the backend did not answer 200");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}

// The network stack works on a thread of its own: the CPU time is the whole process's.
BENCHMARK(BM_ThroughPipeline)
    ->Apply(benchIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_BareClient)->Apply(benchIterations)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The child: the fake backend with a signed-in user. It prints its address
// and the user's access token on one line, then serves until its standard
// input ends (its parent closes it, or is gone).
int serve() {
  const fake::CertificateFiles certificates = fake::ensureCertificates(fake::testCertificateDir());
  fake::FakeBackend backend;
  if (!backend.start(certificates)) {
    std::cerr << "the fake backend cannot listen\n";
    return 1;
  }
  fake::User user;
  user.firstName = QStringLiteral("Bench");
  user.lastName = QStringLiteral("User");
  user.mobileNo = QStringLiteral("9876543210");
  user.countryCode = QStringLiteral("+91");
  const QString userId = backend.state().users.add(user).id;
  const QString token = backend.state().signIn(userId).accessToken;
  std::cout << backend.httpsBaseUrl().toStdString() << ' ' << token.toStdString() << std::endl;
  QSocketNotifier closed(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&closed, &QSocketNotifier::activated, qApp, [] { QCoreApplication::quit(); });
  return QCoreApplication::exec();
}

// Starts the backend's process; its address and the token go into `target`.
bool startBackend(QProcess& child) {
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve")});
  if (!child.waitForStarted(30'000)) return false;
  // The backend may log before it tells where it listens.
  QList<QByteArray> words;
  while (words.size() != 2 || !words[0].startsWith("https://")) {
    while (!child.canReadLine())
      if (!child.waitForReadyRead(30'000)) return false;
    words = child.readLine().trimmed().split(' ');
  }
  target.url = QString::fromUtf8(words[0]) + QStringLiteral("/api/user/getprofile");
  target.accessToken = words[1];
  config::overrideBackendBaseUrl(QString::fromUtf8(words[0]));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir dataHome;  // the preference store never touches the user's own file
  qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
  QApplication application(argc, argv);
  for (int i = 1; i < argc; ++i)
    if (QByteArray(argv[i]) == "--serve") return serve();
  benchmark::Initialize(&argc, argv);

  const fake::CertificateFiles certificates = fake::ensureCertificates(fake::testCertificateDir());
  qputenv("TAVELO_EXTRA_CA_FILE", certificates.caFile.toUtf8());
  if (!installExtraTrustedCertificates()) {
    std::cerr << "the test authority cannot be trusted\n";
    return 1;
  }
  QProcess backend;
  if (!startBackend(backend)) {
    std::cerr << "the fake backend did not start\n";
    return 1;
  }
  PreferenceStore::useFileForTesting(dataHome.filePath(QStringLiteral("shared_preferences.json")));
  // Opened as the start-up sequence opens it, into the one handle the client reads.
  preferences = QCoro::waitFor(PreferenceStore::instance());
  if (!preferences->setString(preference_keys::accessToken, QString::fromUtf8(target.accessToken))) {
    std::cerr << "the access token cannot be stored\n";
    return 1;
  }
  platform::SystemConnectivity connectivity;
  NetworkService::registerService(std::make_unique<NetworkService>(&connectivity));

  std::fflush(stdout);
  const int reportFd = dup(STDOUT_FILENO);
  if (reportFd < 0 || !std::freopen("/dev/null", "w", stdout)) {
    std::cerr << "standard output cannot be set aside\n";
    return 1;
  }
  __gnu_cxx::stdio_filebuf<char> reportBuffer(reportFd, std::ios::out);
  std::ostream report(&reportBuffer);
  benchmark::ConsoleReporter reporter(isatty(reportFd) ? benchmark::ConsoleReporter::OO_Defaults
                                                       : benchmark::ConsoleReporter::OO_Tabular);
  reporter.SetOutputStream(&report);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  ServiceRegistry::instance().clear();  // the watcher goes before the connectivity it watches
  backend.closeWriteChannel();
  if (!backend.waitForFinished(10'000)) backend.kill();
  return 0;
}
