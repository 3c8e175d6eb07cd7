#pragma once

#include <QColor>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

// The bar at the top of a page: a back arrow, the page's title and, on the
// right, the page's own actions. The page gives it its colours (they differ
// from page to page) and decides what going back means.
class PageBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 56;

  explicit PageBar(const QString& title = {}, QWidget* parent = nullptr);

  void setTitle(const QString& title);
  QLabel* titleLabel() const { return m_title; }
  QToolButton* backButton() const { return m_back; }
  void setBackVisible(bool visible);
  // Actions on the right, in the order they are added.
  void addTrailing(QWidget* widget);
  // The bar's background, and the colour of its title and arrow.
  void setColours(const QColor& background, const QColor& foreground);
  // The title's size before the font scale, for a page whose title is not the usual 20.
  void setTitleSize(double size);

 signals:
  void backClicked();

 private:
  void applyTitleStyle();

  QToolButton* m_back;
  QLabel* m_title;
  QHBoxLayout* m_row;
  QColor m_foreground;
  double m_titleSize = 20;
};
