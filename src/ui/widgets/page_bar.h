#pragma once

#include <QColor>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

// The bar at the top of a page: a back arrow, the page's title and, on the
// right, the page's own actions. It is kHeight high, and higher where its
// title wraps onto more lines. The page gives it its colours (they differ
// from page to page) and decides what going back means.
class PageBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 56;  // with a title of one line

  explicit PageBar(const QString& title = {}, QWidget* parent = nullptr);

  void setTitle(const QString& title);
  QLabel* titleLabel() const { return m_title; }
  QToolButton* backButton() const { return m_back; }
  void setBackVisible(bool visible);
  // Actions on the right, in the order they are added.
  void addTrailing(QWidget* widget);
  // The bar's background, and the colour of its title and arrow.
  void setColours(const QColor& background, const QColor& foreground);
  // The title's size (before the font scale) and weight; 20 and Medium unless set.
  void setTitleFont(double size, int weight);
  // The title in the middle of the bar rather than after the arrow (a space as
  // wide as the arrow balances it on the right).
  void setTitleCentred(bool centred);

 signals:
  void backClicked();

 private:
  void applyTitleStyle();

  QToolButton* m_back;
  QLabel* m_title;
  QHBoxLayout* m_row;
  QWidget* m_balance;
  QColor m_foreground;
  double m_titleSize = 20;
  int m_titleWeight = 500;
};
