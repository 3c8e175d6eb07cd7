#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "navigation/page.h"
#include "records/profile_model.h"

class AppIcon;
class PageBar;
class ProfileAvatar;
class QAbstractButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class IconRow;
class WrappingText;

// The settings menu (route "/setting"): a header with the signed-in user's
// picture, name and about text, which opens the own profile, and the eight
// entries that open the settings screens by route. The profile is loaded once,
// when the menu opens, only to fill the header.
class SettingsScreen : public Page {
  Q_OBJECT
 public:
  explicit SettingsScreen(QWidget* parent = nullptr);

  // Ends in every case: a profile, or the header's fallbacks with a notice
  // saying why and the bar's reload button.
  QCoro::Task<> fetchProfile();

  bool isLoading() const { return m_isLoading; }
  const std::optional<profileModel>& profile() const { return m_profile; }
  PageBar* appBar() const { return m_bar; }
  QAbstractButton* header() const { return m_header; }
  ProfileAvatar* avatar() const { return m_avatar; }
  WrappingText* nameLabel() const { return m_name; }
  WrappingText* aboutLabel() const { return m_about; }
  QList<IconRow*> items() const { return m_items; }
  // Shown while the header has no profile because its load failed.
  QToolButton* reloadButton() const { return m_reload; }

 private:
  // One menu row; a click pushes `route` without waiting for it.
  IconRow* buildSettingsItem(const QString& icon, const QString& title, const QString& subtitle, const QString& route);
  QWidget* buildHeader();
  // Takes the profile out of a successful answer; otherwise why there is none.
  std::optional<QString> takeProfileFrom(const QJsonValue& answer);
  void refresh();

  std::optional<profileModel> m_profile;
  bool m_isLoading = true;
  bool m_loadFailed = false;  // the last load brought no profile

  PageBar* m_bar;
  QToolButton* m_reload;
  QStackedWidget* m_body;
  QScrollArea* m_list;
  QAbstractButton* m_header = nullptr;
  ProfileAvatar* m_avatar = nullptr;
  WrappingText* m_name = nullptr;
  WrappingText* m_about = nullptr;
  AppIcon* m_qrIcon = nullptr;
  AppIcon* m_addIcon = nullptr;
  QList<IconRow*> m_items;
};
