#pragma once

#include <QColor>
#include <QWidget>

class QLineEdit;
class QPushButton;

// The caption field of a preview, with its round send button at the end.
class CaptionBar : public QWidget {
  Q_OBJECT
 public:
  // `busySendColour` is the send button's colour while the send runs.
  CaptionBar(const QString& caption, const QColor& busySendColour, QWidget* parent = nullptr);

  QString text() const;
  QLineEdit* field() const { return m_field; }
  QPushButton* sendButton() const { return m_send; }
  // While busy, the field and the button take no input and the button greys.
  void setBusy(bool busy);

 signals:
  void sendRequested();

 private:
  void paintSendButton();

  QLineEdit* m_field;
  QPushButton* m_send;
  QColor m_busySendColour;
  bool m_busy = false;
};
