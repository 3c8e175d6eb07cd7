/*
 * Keeps the current banner in a guarded static pointer and routes the banner's two callbacks and
 * the timer through hideBanner(), which acts only for the banner still current. show() clears the
 * old one first, then registers the new one and starts its timer.
 */
#include "widgets/in_app_notification_banner.h"

#include <QPointer>
#include <QWidget>

#include "support/clock.h"
#include "widgets/notification_banner_widget.h"

namespace {

constexpr std::chrono::seconds kShownFor{4};

QPointer<NotificationBannerWidget>& currentBanner() {
  static QPointer<NotificationBannerWidget> banner;
  return banner;
}

// Every way a banner goes away names the banner it belongs to: a late timer or
// the end of a slide-out never removes a newer banner shown meanwhile.
void hideBanner(const QPointer<NotificationBannerWidget>& banner) {
  if (banner && banner == currentBanner()) InAppNotificationBanner::hide();
}

}  // namespace

void InAppNotificationBanner::show(QWidget* context, const QString& message, std::function<void()> onTap,
                                   const QString& senderProfileThumbnail, const QString& userFullName) {
  hide();
  // The callbacks are built before the banner exists, so they share a pointer that is filled in
  // right after construction.
  auto self = std::make_shared<QPointer<NotificationBannerWidget>>();
  auto* banner = new NotificationBannerWidget(
      userFullName, message, senderProfileThumbnail,
      [self, onTap = std::move(onTap)] {
        // Hidden before onTap runs, so a banner that onTap itself shows stays up.
        hideBanner(*self);
        if (onTap) onTap();
      },
      [self] { hideBanner(*self); }, context->window());
  *self = banner;
  currentBanner() = banner;
  banner->show();
  banner->raise();
  Clock::current().callAfter(kShownFor, [guard = QPointer(banner)] { hideBanner(guard); });
}

void InAppNotificationBanner::hide() {
  NotificationBannerWidget* banner = currentBanner();
  currentBanner() = nullptr;
  if (!banner) return;
  banner->hide();
  // Deletion waits for the event loop because hide() can run inside the banner's own callback.
  banner->deleteLater();
}

QWidget* InAppNotificationBanner::current() { return currentBanner(); }
