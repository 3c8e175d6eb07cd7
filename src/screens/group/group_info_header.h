#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class HeaderPicture;
class QLabel;
class QToolButton;

// The top of the group information page on a blue gradient: the back arrow
// and the page's action buttons in a 56 px bar, then the round picture (a
// person icon without one), the title and the subtitle. A click on the picture
// and a long press (or a right click) on it are reported.
class GroupInfoHeader : public QWidget {
  Q_OBJECT
 public:
  explicit GroupInfoHeader(QWidget* parent = nullptr);

  // The buttons at the right end of the bar, in order; the header owns them.
  void setActions(const QList<QToolButton*>& actions);
  // `scale`: the page's width factor times the font scale.
  void setValues(const QString& title, const QString& subtitle, const QString& imageUrl, double scale);

  QToolButton* backButton() const { return m_back; }
  QLabel* titleLabel() const { return m_title; }
  const QString& title() const { return m_fullTitle; }
  const QString& subtitle() const { return m_fullSubtitle; }
  QLabel* subtitleLabel() const { return m_subtitle; }
  HeaderPicture* picture() const { return m_picture; }
  QString imageUrl() const;

 signals:
  void backClicked();
  void imageTapped();
  void imageLongPressed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyLayout();
  void elideTexts();

  QToolButton* m_back;
  QWidget* m_bar;
  HeaderPicture* m_picture;
  QLabel* m_title;
  QLabel* m_subtitle;
  QString m_fullTitle;
  QString m_fullSubtitle;
  double m_scale = 1;
};

// The header's round picture inside a white ring.
class HeaderPicture : public QWidget {
  Q_OBJECT
 public:
  explicit HeaderPicture(QWidget* parent = nullptr);

  void setPicture(const QString& url, int radius);
  const QString& url() const { return m_url; }
  bool showsPicture() const;

 signals:
  void tapped();
  void longPressed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QString m_url;
  int m_radius = 70;
  bool m_longPressed = false;
  class QTimer* m_hold;
};
