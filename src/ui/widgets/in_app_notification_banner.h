#pragma once

#include <functional>

#include <QString>

class QWidget;

// Incoming-message banners: at most one on screen, in the overlay of the
// window, hidden after 4 s (on Clock) unless hidden sooner.
class InAppNotificationBanner {
 public:
  InAppNotificationBanner() = delete;

  // Hides the banner on screen and shows one in `context`'s window. A tap on it
  // hides it and then runs `onTap`.
  static void show(QWidget* context, const QString& message, std::function<void()> onTap,
                   const QString& senderProfileThumbnail = {}, const QString& userFullName = {});
  // Removes the banner on screen, at once and without animation.
  static void hide();
  // The banner on screen, or none.
  static QWidget* current();
};
