#pragma once

#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTimer>

// Reads the entries of the next popup menu that opens (a context menu runs
// its own loop, so the reading is queued before the event that opens it),
// into `entries`, and closes the menu. Mnemonics and shortcut texts are left
// out: "&Copy\tCtrl+C" reads "Copy".
inline void readNextPopupMenu(QStringList& entries) {
  QTimer::singleShot(0, [&entries] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* action : menu->actions())
        if (!action->isSeparator()) entries.append(action->text().remove(QLatin1Char('&')).section(u'\t', 0, 0));
      menu->close();
    }
  });
}
