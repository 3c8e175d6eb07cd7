#pragma once

#include <QObject>

#include "support/await.h"

// The dialog of type `Dialog` showing among the children of `within` (a
// navigator, say), or nullptr. A closed one may linger, hidden, until it is
// deleted; of several showing, the newest.
template <typename Dialog>
Dialog* shownDialog(const QObject* within) {
  Dialog* shown = nullptr;
  for (Dialog* dialog : within->findChildren<Dialog*>())
    if (dialog->isVisible()) shown = dialog;
  return shown;
}

// Waits until such a dialog shows; nullptr when none does in time.
template <typename Dialog>
Dialog* awaitDialog(const QObject* within) {
  Dialog* found = nullptr;
  waitUntil([&] { return (found = shownDialog<Dialog>(within)) != nullptr; });
  return found;
}
