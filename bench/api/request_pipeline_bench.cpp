// What the request pipeline costs: 1,000 sequential GETs through
// ApiClient::callApi against the same GETs sent with a bare
// QNetworkAccessManager, both to a fake backend on loopback over HTTPS.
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
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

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
    const QByteArray body = reply->readAll();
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
BENCHMARK(BM_ThroughPipeline)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_BareClient)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// A user with a session in the backend, whose access token the client stores.
bool signInToBackend(fake::FakeBackend& backend) {
  fake::User user;
  user.firstName = QStringLiteral("Bench");
  user.lastName = QStringLiteral("User");
  user.mobileNo = QStringLiteral("9876543210");
  user.countryCode = QStringLiteral("+91");
  const QString userId = backend.state().users.add(user).id;
  target.accessToken = backend.state().signIn(userId).accessToken.toUtf8();
  // Opened as the start-up sequence opens it, into the one handle the client reads.
  preferences = QCoro::waitFor(PreferenceStore::instance());
  return preferences->setString(preference_keys::accessToken, QString::fromUtf8(target.accessToken));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir dataHome;  // the preference store never touches the user's own file
  qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);

  const fake::CertificateFiles certificates = fake::ensureCertificates(fake::testCertificateDir());
  qputenv("TAVELO_EXTRA_CA_FILE", certificates.caFile.toUtf8());
  if (!installExtraTrustedCertificates()) {
    std::cerr << "the test authority cannot be trusted\n";
    return 1;
  }
  fake::FakeBackend backend;
  if (!backend.start(certificates)) {
    std::cerr << "the fake backend cannot listen\n";
    return 1;
  }
  config::overrideBackendBaseUrl(backend.httpsBaseUrl());
  target.url = backend.httpsBaseUrl() + QStringLiteral("/api/user/getprofile");
  PreferenceStore::useFileForTesting(dataHome.filePath(QStringLiteral("shared_preferences.json")));
  if (!signInToBackend(backend)) {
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
  return 0;
}
