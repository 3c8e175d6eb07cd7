#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "widgets/profile_header_layout.h"

class QLabel;
class QToolButton;
class ProfilePictureCircle;

// The collapsing header of the profile-like pages (another user's profile,
// group information). Expanded, a large round picture, a title and a subtitle
// on a blue gradient; at its collapsed height only a plain blue bar with the
// back button and the opener's action buttons is left. It draws what it is
// given and keeps no state of its own: the page that holds it
// (ProfileSliverScrollView) sets its height from the scroll offset.
class CommonProfileSliverAppBar : public QWidget {
  Q_OBJECT
 public:
  explicit CommonProfileSliverAppBar(QWidget* parent = nullptr);

  void setTitle(const QString& title);
  void setSubtitle(const QString& subtitle);
  // None or "" shows the person icon; any other text is fetched as given.
  void setImageUrl(const std::optional<QString>& imageUrl);
  // The tag of the picture's transition into the picture viewer.
  void setHeroTag(const QString& heroTag) { m_heroTag = heroTag; }
  // Buttons at the right end of the bar, in the order added; the header takes them.
  void addAction(QWidget* action);
  // Size factor of the contents (a value that is not a number counts as 1).
  void setScale(double scale);
  // Run on a tap and on a long press (or context click) of the picture; none does nothing.
  void setOnImageTap(std::function<void()> onImageTap) { m_onImageTap = std::move(onImageTap); }
  void setOnImageLongPress(std::function<void()> onImageLongPress) { m_onImageLongPress = std::move(onImageLongPress); }

  QString title() const { return m_title; }
  QString subtitle() const { return m_subtitle; }
  QString heroTag() const { return m_heroTag; }
  double scale() const { return m_scale; }
  // The sizes for the window the header is in now.
  ProfileHeaderMetrics metrics() const;
  QLabel* titleLabel() const { return m_titleLabel; }
  QLabel* subtitleLabel() const { return m_subtitleLabel; }
  ProfilePictureCircle* picture() const { return m_picture; }
  QToolButton* backButton() const { return m_back; }
  const QList<QPointer<QWidget>>& actions() const { return m_actions; }
  // How far the picture block is shrunk to fit the present height (1 = full size).
  double blockFactor() const { return m_blockFactor; }
  // How visible the gradient and the picture block are: 1 expanded, 0 collapsed.
  double expandedOpacity() const { return m_opacity; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void refresh();
  void layoutBar(const ProfileHeaderMetrics& metrics);
  void layoutBlock(const ProfileHeaderMetrics& metrics);

  QString m_title, m_subtitle, m_heroTag;
  double m_scale = 1;
  std::function<void()> m_onImageTap, m_onImageLongPress;
  QToolButton* m_back;
  QList<QPointer<QWidget>> m_actions;
  QWidget* m_block;
  ProfilePictureCircle* m_picture;
  QLabel* m_titleLabel;
  QLabel* m_subtitleLabel;
  double m_blockFactor = 1;
  double m_opacity = 1;
};
