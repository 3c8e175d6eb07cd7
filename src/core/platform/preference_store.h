#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QJsonObject>
#include <QObject>

#include "platform/preference_file.h"
#include "platform/preference_value.h"

class ValueSealer;
namespace platform {
class ProtectedKeyStore;
}

// The key-value preference store: text, boolean, real and text-list values, read
// into memory when opened and written through to one JSON file on every change.
// Protected values (the tokens and push tokens) are sealed with a key kept in the
// user's secret store; without one they live in memory for the run only. They
// never reach the file in clear. Opening waits for the key only when the file
// holds a protected value; otherwise the store opens at once and asks for the
// key when a protected value is first set (a run that signs nobody in never
// loads the secret store's library), though never before the first frame is
// out (support/first_frame_gate.h). It takes the key up when the secret store
// answers, sealing what the run kept meanwhile.
class PreferenceStore : public QObject {
  Q_OBJECT

 public:
  // The process-wide store on the standard file, opened on the first call with
  // the registered key store; every caller gets the same store.
  static QCoro::Task<PreferenceStore*> instance();
  // A store of its own on `path`, its protection key kept by `keyStore` (nullptr: none).
  static QCoro::Task<std::unique_ptr<PreferenceStore>> open(QString path, platform::ProtectedKeyStore* keyStore);
  // "<per-user data folder>/Brevantis Solutions/Tavelo Chat/shared_preferences.json"
  static QString standardFilePath();

  ~PreferenceStore() override;

  // nullopt when the key is absent or holds a value of another kind.
  std::optional<QString> getString(const QString& key) const;
  std::optional<bool> getBool(const QString& key) const;
  std::optional<double> getDouble(const QString& key) const;
  std::optional<QStringList> getStringList(const QString& key) const;
  bool containsKey(const QString& key) const;
  QStringList keys() const;
  // Whether the store opened without waiting for its protection key and has
  // no answer from the secret store yet (nor asked it: see above).
  bool awaitsProtectionKey() const { return m_keyPending; }
  // Asks for the key of a store that awaits it now, as the first protected
  // value would; once the secret store has answered, protected values set
  // next are sealed into the file at once.
  void askForProtectionKey();

  // Each change is seen at once and written through; the result tells whether
  // the file took it. When it did not (a full disk), the old file stays as it
  // was, the change lives in memory for this run and the next change tries
  // the file again with all of them. A protected value while no secret store
  // answers is kept in memory only, which counts as taken. Non-finite numbers
  // are refused, as the file could not hold them.
  bool setString(const QString& key, const QString& value);
  bool setBool(const QString& key, bool value);
  bool setDouble(const QString& key, double value);
  bool setStringList(const QString& key, const QStringList& value);
  // A protected value removed while the file cannot be rewritten stays in the
  // file, sealed, and would open again at the next start. So the sealing key
  // is replaced in the secret store (see holdRemovals()).
  bool remove(const QString& key);

  // A write the file refused is tried again this long after, and so on until
  // the file takes it, so that nothing waits for the next change.
  static constexpr std::chrono::seconds kWriteRetry{5};

  // Waits, at most kProtectionKeyWait, until the protected values removed
  // while the file could not be rewritten can no longer come back: the secret
  // store has taken a new sealing key, so their sealed copies left in the file
  // open no more, and this run's protected values are sealed again under it.
  // At once when nothing removed is left in the file unsealable.
  QCoro::Task<> holdRemovals();

  // Test hooks for the process-wide store: the file it opens next, and opening
  // it again in place from that file, as a restart would (handles stay valid).
  static void useFileForTesting(const QString& path);
  static QCoro::Task<PreferenceStore*> reopenForTesting();

 signals:
  void opened();
  // A replacement of the sealing key ended, taken by the secret store or not.
  void sealingKeyReplaced();

 private:
  explicit PreferenceStore(QString path);

  QCoro::Task<> load(platform::ProtectedKeyStore* keyStore);
  QCoro::Task<> fetchKeyAfterOpening(platform::ProtectedKeyStore* keyStore, unsigned generation);
  void takeEntries(const QJsonObject& entries);
  // Hands `takeKeyAfterOpening` a key the secret store kept only after the
  // fetch of load `generation` had given up waiting.
  std::function<void(QByteArray)> lateKeyTaker(unsigned generation);
  // A key that came after load `generation` had opened the store without one:
  // what this run kept in memory is sealed into the file with it.
  void takeKeyAfterOpening(QByteArray key, unsigned generation, bool late);
  std::optional<PreferenceValue> unseal(const QString& key, const QJsonObject& sealed) const;
  bool fileEntryFor(const QString& key, const PreferenceValue& value);
  bool put(const QString& key, PreferenceValue value);
  // Writes what the file should hold; false (logged once until a write
  // succeeds again, and tried again after kWriteRetry) when the file could
  // not take it.
  bool writeFile();
  void retryWriteLater();
  // Asks the secret store to keep a new sealing key; once it has, everything
  // protected is sealed under it and the file is written again.
  void replaceSealingKey();
  QCoro::Task<> storeNewSealingKey(platform::ProtectedKeyStore* keyStore, unsigned generation);
  template <class T>
  std::optional<T> get(const QString& key) const;

  PreferenceFile m_file;
  bool m_ready = false;
  unsigned m_generation = 0;                  // counts the loads: an answer meant for an earlier one is left alone
  bool m_keyPending = false;                  // opened without the key, which is still to come
  bool m_keyAsked = false;                    // and the secret store asked for it
  bool m_writeFailing = false;                // the last write of the file failed
  bool m_keyReplacing = false;                // a new sealing key is on its way to the secret store
  std::shared_ptr<const int> m_retryPending;  // expires to call off the retry of the write
  platform::ProtectedKeyStore* m_keyStore = nullptr;  // where the key of the last load is kept,
  std::weak_ptr<const void> m_keyStoreLives;          // while this has not expired
  std::unique_ptr<ValueSealer> m_sealer;              // absent while no secret store answers
  std::map<QString, PreferenceValue> m_values;        // what this run reads
  QJsonObject m_entries;                              // what the file holds: plain and sealed values, and sealed
                                                      // ones this run cannot open, kept as they were found
};
