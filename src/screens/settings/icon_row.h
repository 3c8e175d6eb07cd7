#pragma once

#include <QAbstractButton>

class AppIcon;
class QHBoxLayout;
class QLabel;

// A row of the settings screens: an icon, a title over a subtitle and an
// optional trailing widget; a click anywhere on it outside the trailing
// widget is a click on the row. Tab reaches it, Space clicks it, and it wears
// the focus mark while it has the focus.
class IconRow : public QAbstractButton {
  Q_OBJECT
 public:
  IconRow(AppIcon* icon, const QString& title, const QString& subtitle, QWidget* trailing = nullptr,
          QWidget* parent = nullptr);

  AppIcon* icon() const { return m_icon; }
  QLabel* titleLabel() const { return m_title; }
  QLabel* subtitleLabel() const { return m_subtitle; }
  QHBoxLayout* rowLayout() const { return m_row; }
  void setTitle(const QString& title);
  void setSubtitle(const QString& subtitle);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  AppIcon* m_icon;
  QLabel* m_title;
  QLabel* m_subtitle;
  QHBoxLayout* m_row;
};
