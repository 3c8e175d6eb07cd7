#pragma once

#include <optional>

#include <QString>

#include "navigation/page.h"
#include "records/message_model.h"

class AppIcon;
class Navigator;
class PageBar;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The details of one message: its text, and when it was sent, delivered, read
// and edited, each time shown as the message carries it (no conversion to the
// computer's zone, unlike the bubble's time). It loads nothing.
class MessageInfoScreen : public Page {
  Q_OBJECT
 public:
  explicit MessageInfoScreen(messageModel message, QWidget* parent = nullptr);

  const messageModel& message() const { return m_message; }
  QToolButton* backButton() const;

  // "Not available" for an absent or empty text; a readable ISO-8601 time as
  // "05 Mar 2024 • 02:07 PM" with its clock as written (a text ending in "Z"
  // at its UTC clock, one with an offset at UTC too); anything else as it came.
  static QString formatDate(const std::optional<QString>& time);

 private:
  void refresh();
  void sectionTitle(QVBoxLayout* column, const QString& title);
  void infoTile(QVBoxLayout* column, const QString& icon, const QString& title, const QString& value);

  messageModel m_message;
  PageBar* m_bar;
  QScrollArea* m_scroll;
  QWidget* m_textCard;
  QLabel* m_text;
  QList<QLabel*> m_sectionTitles;
  QList<AppIcon*> m_tileIcons;
};

// Pushes the information page of `message` on `navigator`; nothing comes back
// when it closes.
void openMessageInfo(Navigator* navigator, const messageModel& message);
// The same on the navigator that shows `from` (a page or anything inside one).
void openMessageInfo(const QWidget* from, const messageModel& message);
