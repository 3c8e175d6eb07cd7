#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

// An app bar: a back arrow and a title, actions on the right.
class PageBar : public QWidget {
  Q_OBJECT
 public:
  explicit PageBar(const QString& title = {}, QWidget* parent = nullptr);
  void setTitle(const QString& title);
  QLabel* titleLabel() const { return m_title; }
  QToolButton* backButton() const { return m_back; }
  void setBackVisible(bool visible);
  void addTrailing(QWidget* widget);
  void setColours(const QColor& background, const QColor& foreground);

 signals:
  void backClicked();

 private:
  QHBoxLayout* m_row;
  QToolButton* m_back;
  QLabel* m_title;
};
