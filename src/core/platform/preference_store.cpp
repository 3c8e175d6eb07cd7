/*
 * Keeps preferences in two parallel maps: m_values, which the getters read, and m_entries, the
 * JSON image that goes to disk. load() fills both from the file, fetching the sealing key first
 * when a protected value is there, and then emits opened(). A setter goes through put(), which
 * updates the image, then memory, then writes the whole file; a refused write schedules a retry. A
 * key that arrives after opening seals the protected values held in memory. Answers come back
 * asynchronously, so load() counts generations, and a continuation that finds a newer count leaves
 * the store's state alone.
 */
#include "platform/preference_store.h"

#include <cmath>
#include <functional>
#include <memory>

#include <qcoro/qcorosignal.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QStandardPaths>

#include "platform/preference_keys.h"
#include "platform/preferences.h"
#include "platform/protected_key_store.h"
#include "platform/protected_keys.h"
#include "platform/protection_key.h"
#include "platform/value_sealer.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/failure.h"
#include "support/first_frame_gate.h"
#include "support/log.h"
#include "support/service_registry.h"

// Defined here, beside the store, so the library holds its one definition.
PreferenceStore* preferences = nullptr;

PreferenceStore& openPreferences() {
  if (!preferences) throw MessageException(QStringLiteral("The preference store is not open"));
  return *preferences;
}

// Gives nullopt both when no store is open and when no token is stored, so unlike
// openPreferences() it can be called before opening.
std::optional<QString> storedAccessToken() {
  if (!preferences) return std::nullopt;
  return preferences->getString(preference_keys::accessToken);
}

namespace {

struct SharedStore {
  PreferenceStore* store = nullptr;  // lives until the process ends
  QString path;                      // empty: the standard file
};

// Built on first use, so a path set by useFileForTesting() is kept even though no store exists
// yet.
SharedStore& shared() {
  static SharedStore state;
  return state;
}

QString sharedStorePath() {
  const QString& path = shared().path;
  return path.isEmpty() ? PreferenceStore::standardFilePath() : path;
}

platform::ProtectedKeyStore* registeredKeyStore() {
  return ServiceRegistry::instance().find<platform::ProtectedKeyStore>();
}

// `entries` without those that hold no preference value (an object, a nested
// list), each named once in the log but never shown: one odd entry costs only
// itself, never the session or the other settings.
QJsonObject withoutOddEntries(QJsonObject entries) {
  // erase() returns the following entry, so only the branch that keeps an entry advances the
  // iterator.
  for (auto it = entries.begin(); it != entries.end();) {
    // A sealed value is itself a JSON object, which preferenceValueFromJson() rejects, so it has
    // to be recognised first.
    if (ValueSealer::isSealed(*it) || preferenceValueFromJson(*it)) {
      ++it;
      continue;
    }
    logLine(QStringLiteral("⚠️ The preference \"") + it.key() +
            QStringLiteral("\" holds no preference value; it is left out and the other entries are read"));
    it = entries.erase(it);
  }
  return entries;
}

// A protected key in clear counts too: it needs the key to be sealed, just as a sealed value needs
// it to be opened.
bool holdsProtectedValue(const QJsonObject& entries) {
  for (auto it = entries.begin(); it != entries.end(); ++it)
    if (ValueSealer::isSealed(*it) || isProtectedPreferenceKey(it.key())) return true;
  return false;
}

}  // namespace

PreferenceStore::PreferenceStore(QString path) : m_file(std::move(path)) {}

// Defined here because deleting m_sealer needs the complete ValueSealer, which the header only
// declares.
PreferenceStore::~PreferenceStore() = default;

QString PreferenceStore::standardFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/Brevantis Solutions/Tavelo Chat/shared_preferences.json");
}

QCoro::Task<PreferenceStore*> PreferenceStore::instance() {
  SharedStore& state = shared();
  if (!state.store) {
    // The pointer is set before the first suspension, so a second caller arriving during the load
    // waits for opened() below instead of creating another store.
    state.store = new PreferenceStore(sharedStorePath());
    co_await state.store->load(registeredKeyStore());
  } else if (!state.store->m_ready) {
    co_await qCoro(state.store, &PreferenceStore::opened);
  }
  co_return state.store;
}

QCoro::Task<std::unique_ptr<PreferenceStore>> PreferenceStore::open(QString path,
                                                                    platform::ProtectedKeyStore* keyStore) {
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(std::move(path)));
  co_await store->load(keyStore);
  co_return store;
}

void PreferenceStore::useFileForTesting(const QString& path) { shared().path = path; }

QCoro::Task<PreferenceStore*> PreferenceStore::reopenForTesting() {
  SharedStore& state = shared();
  if (!state.store) co_return co_await instance();
  state.store->m_file = PreferenceFile(sharedStorePath());
  co_await state.store->load(registeredKeyStore());
  co_return state.store;
}

QCoro::Task<> PreferenceStore::load(platform::ProtectedKeyStore* keyStore) {
  // Raised before anything else, so that key answers still under way for an earlier load no longer
  // match.
  const unsigned generation = ++m_generation;
  m_ready = false;
  m_keyPending = false;
  m_keyAsked = false;
  m_keyStore = keyStore;
  m_keyStoreLives = keyStore ? keyStore->lifetime() : std::weak_ptr<const void>();
  m_values.clear();
  m_entries = {};
  m_sealer.reset();
  m_writeFailing = false;
  m_keyReplacing = false;
  // Dropping the marker calls off a retry scheduled before this load, which would otherwise write
  // the fresh m_entries on behalf of an old failure.
  m_retryPending.reset();
  const PreferenceFile::Contents contents = m_file.read();
  const QString& problem = contents.problem;
  const QJsonObject entries = withoutOddEntries(contents.entries);
  // Only a protected value on file needs the key now, to open it or to seal it.
  const bool keyNeeded = problem.isEmpty() && holdsProtectedValue(entries);
  if (keyNeeded) {
    // If the wait ends without a key, one that is stored afterwards still reaches this load
    // through the callback.
    std::function<void(QByteArray)> keyStoredLater = lateKeyTaker(generation);
    std::optional<QByteArray> key =
        co_await fetchProtectionKey(keyStore, kProtectionKeyWait, std::move(keyStoredLater));
    if (generation != m_generation) co_return;  // a newer load took over meanwhile
    if (key) m_sealer = std::make_unique<ValueSealer>(std::move(*key));
  }

  if (problem.isEmpty()) {
    for (const QString& key : contents.repairedKeys)
      logLine(QStringLiteral("⚠️ The preference \"") + key +
              QStringLiteral("\" held bytes that are not UTF-8; they read as U+FFFD, and the file is written clean "
                             "at the next change"));
    // Must follow the creation of m_sealer, as takeEntries() opens sealed values with it.
    takeEntries(entries);
  } else if (const std::optional<QString> asidePath = m_file.setAside()) {
    logLine(QStringLiteral("⚠️ The preference file could not be read (") + problem +
            QStringLiteral("); it was set aside as ") + *asidePath + QStringLiteral(" and the store starts empty"));
  } else {
    // A file that cannot be renamed sits in a folder that takes no new file
    // either, so later writes fail rather than replace it.
    logLine(QStringLiteral("⚠️ The preference file could not be read (") + problem +
            QStringLiteral(") nor set aside; the store starts empty"));
  }
  // Set before the signal, so a caller of instance() that arrives from here on does not wait for
  // an opened() already sent.
  m_ready = true;
  // Pending only when no fetch was made above. After a fetch that timed out it stays false, and
  // askForProtectionKey() will not ask a second time; the late callback covers that case.
  m_keyPending = !keyNeeded;
  emit opened();
}

// Asking loads the secret store's library and connects to its bus, which
// would hold up the first frame of a start-up that does not need the answer.
void PreferenceStore::askForProtectionKey() {
  if (!m_keyPending || m_keyAsked) return;
  m_keyAsked = true;
  QPointer<PreferenceStore> self(this);
  // The gate may open much later, when the store may have been destroyed or loaded again; the
  // guarded pointer and the generation catch either case.
  first_frame_gate::runWhenOpen([self, generation = m_generation] {
    if (!self || self->m_generation != generation) return;
    // The raw pointer may outlive the key store, so it is used only while the lifetime token has
    // not expired.
    platform::ProtectedKeyStore* asked = self->m_keyStoreLives.expired() ? nullptr : self->m_keyStore;
    startDetached(self->fetchKeyAfterOpening(asked, generation), QStringLiteral("the secret store"));
  });
}

QCoro::Task<> PreferenceStore::fetchKeyAfterOpening(platform::ProtectedKeyStore* keyStore, unsigned generation) {
  auto self = guarded(this);
  std::function<void(QByteArray)> keyStoredLater = lateKeyTaker(generation);
  std::optional<QByteArray> key = co_await fetchProtectionKey(keyStore, kProtectionKeyWait, std::move(keyStoredLater));
  if (!self || self->m_generation != generation) co_return;
  // Cleared even when no key came: the question has been answered, and a key stored later arrives
  // through keyStoredLater.
  self->m_keyPending = false;
  if (key) self->takeKeyAfterOpening(std::move(*key), generation, false);
}

std::function<void(QByteArray)> PreferenceStore::lateKeyTaker(unsigned generation) {
  QPointer<PreferenceStore> self(this);
  return [self, generation](QByteArray key) {
    if (self) self->takeKeyAfterOpening(std::move(key), generation, true);
  };
}

void PreferenceStore::takeEntries(const QJsonObject& entries) {
  // Starts from the whole file, so sealed values that cannot be opened are written back unchanged
  // by later writes.
  m_entries = entries;
  bool foundInClear = false;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    const QString& key = it.key();
    if (ValueSealer::isSealed(*it)) {
      if (std::optional<PreferenceValue> value = unseal(key, it->toObject()))
        m_values.insert_or_assign(key, std::move(*value));
      else if (m_sealer)
        logLine(QStringLiteral("⚠️ The stored value of \"") + key +
                QStringLiteral("\" could not be opened; it is kept as it was"));
      continue;
    }
    // withoutOddEntries() has already dropped the entries that would give nullopt here, so the
    // optional holds a value.
    const PreferenceValue value = *preferenceValueFromJson(*it);
    m_values.insert_or_assign(key, value);
    if (isProtectedPreferenceKey(key)) {
      // Changes m_entries, not the object being iterated. The clear text is replaced by its sealed
      // form, or dropped from the image when there is no key.
      fileEntryFor(key, value);
      foundInClear = true;
    }
  }
  if (foundInClear) writeFile();
}

std::optional<PreferenceValue> PreferenceStore::unseal(const QString& key, const QJsonObject& sealed) const {
  if (!m_sealer) return std::nullopt;
  const std::optional<QByteArray> plain = m_sealer->open(key, sealed);
  if (!plain) return std::nullopt;
  const QJsonArray wrapped = QJsonDocument::fromJson(*plain).array();
  // The plain text is a list of one, such as ["abc"] for the text abc. Malformed JSON yields an
  // empty array and ends here as well.
  if (wrapped.size() != 1) return std::nullopt;
  return preferenceValueFromJson(wrapped.first());
}

void PreferenceStore::takeKeyAfterOpening(QByteArray key, unsigned generation, bool late) {
  // The first key to arrive wins; a later one would not open what has been sealed under the first.
  if (generation != m_generation || m_sealer) return;
  m_sealer = std::make_unique<ValueSealer>(std::move(key));
  bool sealedAny = false;
  // The call stands left of the || so that it runs for each protected value; the other way round,
  // sealing would stop after the first success.
  for (const auto& [name, value] : m_values)
    if (isProtectedPreferenceKey(name)) sealedAny = fileEntryFor(name, value) || sealedAny;
  if (sealedAny) writeFile();
  if (late)
    logLine(QStringLiteral("✅ The secret store answered late: protected preferences are sealed in the file again"));
  else if (sealedAny)
    logLine(QStringLiteral("✅ The secret store answered: protected preferences kept until now are sealed in the file"));
}

// Updates only the image in m_entries, so the caller must follow with writeFile(). False means
// that sealing failed.
bool PreferenceStore::fileEntryFor(const QString& key, const PreferenceValue& value) {
  const QJsonValue json = preferenceValueToJson(value);
  if (!isProtectedPreferenceKey(key)) {
    m_entries.insert(key, json);
    return true;
  }
  // Removed first, so that an outdated value does not stay in the file when there is no key or
  // sealing fails.
  m_entries.remove(key);
  if (!m_sealer) return true;  // kept in memory only
  // Wrapped in a list so that any kind of value seals and opens alike.
  const QByteArray plain = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
  const std::optional<QJsonObject> sealed = m_sealer->seal(key, plain);
  if (!sealed) {
    logLine(QStringLiteral("❌ Could not seal the value of \"") + key + QStringLiteral("\""));
    return false;
  }
  m_entries.insert(key, *sealed);
  return true;
}

bool PreferenceStore::put(const QString& key, PreferenceValue value) {
  if (isProtectedPreferenceKey(key)) askForProtectionKey();
  const bool entryMade = fileEntryFor(key, value);
  m_values.insert_or_assign(key, std::move(value));
  // Written even when sealing failed, since the old entry has already left m_entries.
  const bool written = writeFile();
  return entryMade && written;
}

template <class T>
std::optional<T> PreferenceStore::get(const QString& key) const {
  const auto it = m_values.find(key);
  if (it == m_values.end()) return std::nullopt;
  // The kind must match exactly: a stored boolean read through getDouble() gives nullopt, not 1.0.
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  return std::nullopt;
}

std::optional<QString> PreferenceStore::getString(const QString& key) const { return get<QString>(key); }
std::optional<bool> PreferenceStore::getBool(const QString& key) const { return get<bool>(key); }
std::optional<double> PreferenceStore::getDouble(const QString& key) const { return get<double>(key); }
std::optional<QStringList> PreferenceStore::getStringList(const QString& key) const { return get<QStringList>(key); }

bool PreferenceStore::containsKey(const QString& key) const { return m_values.count(key) > 0; }

// Lists the readable values in the map's sorted order; sealed entries that this run could not open
// are not among them.
QStringList PreferenceStore::keys() const {
  QStringList names;
  for (const auto& entry : m_values) names.append(entry.first);
  return names;
}

bool PreferenceStore::setString(const QString& key, const QString& value) { return put(key, value); }
bool PreferenceStore::setBool(const QString& key, bool value) { return put(key, value); }
bool PreferenceStore::setStringList(const QString& key, const QStringList& value) { return put(key, value); }

bool PreferenceStore::setDouble(const QString& key, double value) {
  // Refused before put(), so the previous value stays in memory and on file.
  if (!std::isfinite(value)) {
    logLine(QStringLiteral("❌ Refused a non-finite number for \"") + key + QStringLiteral("\""));
    return false;
  }
  return put(key, value);
}

bool PreferenceStore::remove(const QString& key) {
  const bool inMemory = m_values.erase(key) > 0;
  // A sealed value that could not be opened is on file but not in memory, and must still be
  // removable.
  const bool onFile = m_entries.contains(key);
  if (!inMemory && !onFile) return true;
  // Looked up before the removal below, which erases the evidence.
  const bool sealedOnFile = ValueSealer::isSealed(m_entries.value(key));
  m_entries.remove(key);
  if (writeFile()) return true;
  // The file still holds the sealed value: a sign-out would not hold at the
  // next start if the disk stays full until then.
  if (sealedOnFile) replaceSealingKey();
  return false;
}

void PreferenceStore::replaceSealingKey() {
  // One new key shuts out the sealed copies together, so further removals during a replacement
  // need not start another.
  if (m_keyReplacing) return;
  platform::ProtectedKeyStore* keyStore = m_keyStoreLives.expired() ? nullptr : m_keyStore;
  if (!m_sealer || !keyStore) {
    logLine(
        QStringLiteral("⚠️ Values removed from the preferences stay in the file until it can be written again"));
    return;
  }
  // Set before the coroutine starts, which may clear it before startDetached() returns if nothing
  // suspends.
  m_keyReplacing = true;
  startDetached(storeNewSealingKey(keyStore, m_generation), QStringLiteral("the secret store"));
}

QCoro::Task<> PreferenceStore::storeNewSealingKey(platform::ProtectedKeyStore* keyStore, unsigned generation) {
  auto self = guarded(this);
  QByteArray key = ValueSealer::randomKey();
  // The secret store must take the key before m_sealer changes: if it refuses, the old sealer
  // still matches the file.
  const bool stored = co_await replaceProtectionKey(keyStore, key);
  if (!self) co_return;
  if (self->m_generation != generation) {
    // The newer load has reset m_keyReplacing itself; only those waiting in holdRemovals() still
    // need waking.
    emit self->sealingKeyReplaced();
    co_return;
  }
  self->m_keyReplacing = false;
  if (stored) {
    // The key the file's sealed values need is gone: from now on only what
    // this run holds, sealed again under the new key, can be opened. This
    // holds also when the file was written meanwhile, as it was sealed under
    // the old key.
    self->m_sealer = std::make_unique<ValueSealer>(std::move(key));
    for (const auto& [name, value] : self->m_values)
      if (isProtectedPreferenceKey(name)) self->fileEntryFor(name, value);
    logLine(
        QStringLiteral("🔑 The preference file could not be written: the secret store keeps a new sealing key, "
                       "so the values removed from it can no longer be opened"));
    self->writeFile();
  }
  emit self->sealingKeyReplaced();
}

QCoro::Task<> PreferenceStore::holdRemovals() {
  // With no replacement under way no signal would come, and the wait would last its full time.
  if (!m_keyReplacing) co_return;
  co_await qCoro(this, &PreferenceStore::sealingKeyReplaced, kProtectionKeyWait);
}

bool PreferenceStore::writeFile() {
  const QString error = m_file.write(m_entries);
  if (error.isEmpty()) {
    if (m_writeFailing) logLine(QStringLiteral("✅ The preference file is written again"));
    m_writeFailing = false;
    // This write carried the whole image, including changes refused earlier, so a scheduled retry
    // has nothing left to do.
    m_retryPending.reset();
    return true;
  }
  retryWriteLater();
  // A full disk fails every change until space is freed: one line says so,
  // and each change tries again with everything this run holds.
  if (!m_writeFailing)
    logLine(QStringLiteral("❌ Could not write the preference file ") + m_file.path() + QStringLiteral(": ") + error +
            QStringLiteral("; the old file is kept and changes live in memory until a write succeeds"));
  m_writeFailing = true;
  return false;
}

void PreferenceStore::retryWriteLater() {
  // A fresh marker for each refused write: only the latest retry runs, on
  // whichever clock is current now (an earlier one may be gone).
  m_retryPending = std::make_shared<const int>(0);
  // m_retryPending is the marker's only owner, so destroying the store expires it before the
  // callback can touch this. Writes refused at 0 s and 3 s leave one retry, at 8 s; the one due at
  // 5 s finds its marker gone.
  Clock::current().callAfter(kWriteRetry, [this, pending = std::weak_ptr<const int>(m_retryPending)] {
    if (pending.expired()) return;
    m_retryPending.reset();
    writeFile();
  });
}
