#pragma once

#include <chrono>

#include <QMargins>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include "look/notice_kind.h"

class Navigator;

// What every screen needs from the navigator that shows it: the navigator
// itself, whether the screen is still shown (still on the stack, which is not
// the same as visible), putting another route in its place, and its notices.
class Page : public QWidget {
  Q_OBJECT
 public:
  explicit Page(QWidget* parent = nullptr);

  // How long a notice stays when the screen names no duration of its own.
  static constexpr std::chrono::milliseconds kStandardNoticeDuration = std::chrono::seconds(4);
  // The notice's distance from the left, right and bottom edges when the screen names none.
  static constexpr QMargins kStandardNoticeMargins{15, 5, 15, 10};

  // The navigator whose stack holds this page (the application's when none does).
  Navigator* navigator() const;
  // Whether the page is still on the navigator's stack. A flow that waited
  // checks this before it touches the page (see `guarded` in support/async.h).
  bool isStillShown() const;

 protected:
  // The desktop's back key (Esc) that no widget of the page took: the page
  // undoes what is under way on it (a selection, a reply) and answers true,
  // or answers false and leaves the key to the navigator, which closes the
  // page when it lies above another.
  virtual bool handleBackKey() { return false; }
  void keyPressEvent(QKeyEvent* event) override;

  // Puts the route `name` in this page's place on the stack; whatever was
  // opened above the page meanwhile (a dialog, a page) closes first. Nothing
  // happens when the page is no longer shown.
  void replaceWith(const QString& name, const QVariantMap& arguments = {});
  // A floating notice of `kind` at the bottom of the page's notice area, only
  // while the page is still shown; notices shown in quick succession wait
  // for each other.
  void showNotice(const QString& text, NoticeKind kind, std::chrono::milliseconds duration = kStandardNoticeDuration,
                  QMargins margins = kStandardNoticeMargins);
};
