#pragma once

#include <QSet>
#include <QString>

class PreferenceStore;

// The ids (decimal texts) of the file messages already saved to the Downloads
// folder, kept under "downloaded_message_ids" for every conversation and
// account on this computer. Ids are only ever added.
namespace downloaded_ids {

// The stored ids; empty when none are stored or there is no store.
QSet<QString> load(const PreferenceStore* store);

// Writes `ids` together with every id stored meanwhile (by another open
// conversation, say), so that no writer drops what another added; `ids`
// becomes that union. Whether the store took it.
bool save(PreferenceStore* store, QSet<QString>& ids);

}  // namespace downloaded_ids
