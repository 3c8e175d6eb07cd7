/*
 * Keeps the last text set in memory, apart from the system clipboard.
 */
#pragma once

#include "desktop/clipboard.h"

class FakeClipboard : public platform::Clipboard {
 public:
  void setText(const QString& text) override { m_text = text; }
  QString text() const override { return m_text; }

 private:
  QString m_text;
};
