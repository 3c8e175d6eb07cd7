#pragma once

#include <QWidget>

class QVariantAnimation;

// The rows shown while the chat list loads: ten grey outlines of a row (a
// circle for the avatar, a bar for the title with a shorter one for the time,
// and a full-width bar for the last message) under a moving shimmer. The
// shimmer runs only while the rows are visible.
class ChatListPlaceholder : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRows = 10;

  explicit ChatListPlaceholder(QWidget* parent = nullptr);

  bool isAnimating() const;
  // The grey of the outlines in the theme shown now.
  static QColor outlineColour();
  // The height of one outline row for a window `windowWidth` wide.
  static int rowHeight(int windowWidth);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QVariantAnimation* m_shimmer;
};
