#pragma once

// What a person does on the sign-in screens, on whichever navigator shows
// them: tapping, typing, choosing a country in the picker, reading notices.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "auth/country_code_selector.h"
#include "auth/country_picker.h"
#include "navigation/navigator.h"
#include "support/await.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_view.h"

namespace sign_in_steps {

inline void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

// Moves the pointer where nothing reacts to it, as a person's rests while reading,
// so a picture shows no hover that a test's earlier clicks left behind.
inline void restPointer(QWidget* window) {
  // Moved through the window, as a real pointer's moves arrive: the widget
  // the pointer was over (at first the test platform's top left corner, a
  // page's back button) learns it has left.
  QTest::mouseMove(window->window()->windowHandle(),
                   window->mapTo(window->window(), QPoint(window->width() / 2, window->height() - 1)));
}

inline void type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClicks(edit, text);
}

// The dialog of type `Dialog` shown on top of `navigator`, or nullptr (a
// closed one may linger, hidden, until it is deleted).
template <typename Dialog>
Dialog* shownDialog(const Navigator* navigator) {
  if (!navigator->isDialogOnTop()) return nullptr;
  for (Dialog* dialog : navigator->findChildren<Dialog*>())
    if (dialog->isVisible()) return dialog;
  return nullptr;
}

// Taps the row of the open picker that shows `name`; returns once `selector` shows its code.
inline void tapCountry(const Navigator* navigator, const QString& name, const CountryCodeSelector* selector) {
  CountryPicker* open = shownDialog<CountryPicker>(navigator);
  ASSERT_NE(open, nullptr);
  const QList<QListWidgetItem*> rows = open->list()->findItems(name, Qt::MatchExactly);
  ASSERT_EQ(rows.size(), 1) << name.toStdString();
  open->list()->scrollToItem(rows.front());
  const QString code = rows.front()->data(Qt::UserRole).toString();
  QTest::mouseClick(open->list()->viewport(), Qt::LeftButton, {}, open->list()->visualItemRect(rows.front()).center());
  ASSERT_TRUE(waitUntil([&] { return !navigator->isDialogOnTop() && selector->code() == code; }));
}

// The notice on screen now, or nullptr.
inline const SnackBarNotice* shownNotice(Navigator* navigator) {
  auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::of(navigator)->current());
  return shown ? &shown->notice() : nullptr;
}

// The text of the notice on screen now, "" when none.
inline QString notice(Navigator* navigator) {
  const SnackBarNotice* shown = shownNotice(navigator);
  return shown ? shown->message : QString();
}

}  // namespace sign_in_steps
