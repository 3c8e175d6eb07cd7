/*
 * Reads and writes one key per call as a QtKeychain job run from a coroutine. Each call first
 * checks for a session bus, then sets up a job, suspends until it finishes and turns its error
 * code into a reply. A failure comes back as a status in the reply, with the job's error text when
 * the job itself reported it.
 */
#include "keychain_key_store.h"

#include <coroutine>

#include <qt6keychain/keychain.h>

#include "platform/deleted_later.h"
#include "platform/session_bus.h"

namespace platform {
namespace {

template <class JobType>
DeletedLater<JobType> newJob(const QString& service, const QString& account) {
  DeletedLater<JobType> job(new JobType(service));
  // The job must outlive its finished signal, since the error and the data are read from it after
  // the coroutine resumes; the returned holder owns it instead.
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  job->setKey(account);
  return job;
}

// Starts the job once the coroutine waits for it, so its end cannot be missed.
struct JobFinished {
  QKeychain::Job* job;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    // Connected before start(), and for one shot only, because a coroutine handle may be resumed
    // just once per suspension. The coroutine runs on inside the job's signal.
    QObject::connect(
        job, &QKeychain::Job::finished, job, [waiting] { waiting.resume(); }, Qt::SingleShotConnection);
    job->start();
  }
  void await_resume() const noexcept {}
};

KeyStoreReply noSessionBus() { return {KeyStoreReply::Status::Unavailable, {}, QStringLiteral("no session bus")}; }

KeyStoreReply replyOf(const QKeychain::Job& job) {
  switch (job.error()) {
    // The key stays empty here; readKey fills it in from its own job type.
    case QKeychain::NoError: return {KeyStoreReply::Status::Ok, {}, {}};
    case QKeychain::EntryNotFound: return {KeyStoreReply::Status::NotFound, {}, {}};
    default:
      return {KeyStoreReply::Status::Unavailable,
              {},
              QStringLiteral("error %1: %2").arg(int(job.error())).arg(job.errorString())};
  }
}

}  // namespace

KeychainKeyStore::KeychainKeyStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<KeyStoreReply> KeychainKeyStore::readKey(QString account) {
  if (!sessionBusKnown()) co_return noSessionBus();
  // The service name is used only before the wait; afterwards the coroutine works from its own
  // frame and the job.
  auto job = newJob<QKeychain::ReadPasswordJob>(m_service, account);
  JobFinished read{job.get()};
  co_await read;
  KeyStoreReply reply = replyOf(*job);
  if (reply.status == KeyStoreReply::Status::Ok) reply.key = job->binaryData();
  co_return reply;
}

QCoro::Task<KeyStoreReply> KeychainKeyStore::writeKey(QString account, QByteArray key) {
  if (!sessionBusKnown()) co_return noSessionBus();
  auto job = newJob<QKeychain::WritePasswordJob>(m_service, account);
  job->setBinaryData(key);
  JobFinished written{job.get()};
  co_await written;
  co_return replyOf(*job);
}

}  // namespace platform
