#pragma once

#include <QWidget>

class QLabel;

// A sign-in screen's heading: the spaced short title in narrow windows, or
// the welcome title with a line under it from 600 logical pixels on.
class AuthTitle : public QWidget {
  Q_OBJECT
 public:
  AuthTitle(const QString& narrowTitle, const QString& wideTitle, const QString& subtitle, QWidget* parent = nullptr);

  // Shows the wide title and its subtitle (at `subtitleSize`, or in the body
  // style when 0) or the narrow title.
  void showWide(bool wide, double subtitleSize);
  QString title() const;
  QString subtitle() const;  // "" while narrow

 private:
  QString m_narrow;
  QString m_wide;
  QLabel* m_title;
  QLabel* m_subtitle;
};
