#pragma once

#include <functional>

#include <QColor>
#include <QString>

// What the opener of a conversation may ask to be told. Each is optional.
struct ChatDetailCallbacks {
  // After a text, a file or a forward was sent successfully.
  std::function<void()> onMessageSent;
  // The app bar's back button, instead of closing the page.
  std::function<void()> onBack;
  // Shows the conversation's notices elsewhere (the chat list's pane of the
  // two-pane layout when the window is wider than 768).
  std::function<void(const QString& text, const QColor& colour)> onShowSnackbar;
};
