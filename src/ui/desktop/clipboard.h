/*
 * Separates clipboard text from its system implementation, so code written against the interface
 * can be given another one.
 */
#pragma once

#include <QString>

namespace platform {

// The system clipboard's text.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void setText(const QString& text) = 0;
  virtual QString text() const = 0;
};

class SystemClipboard : public Clipboard {
 public:
  void setText(const QString& text) override;
  QString text() const override;
};

}  // namespace platform
