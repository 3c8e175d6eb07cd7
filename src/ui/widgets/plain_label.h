#pragma once

#include <QLabel>

// A label whose text is never read as markup. Names, titles, messages and
// every text from the service or from other users are shown in labels of this
// kind, so that "<b>" or "<img src=…>" in them is shown as typed; a QLabel
// keeps Qt's automatic format, which would render them. Rich text stays for
// the few labels that compose it from escaped parts.
class PlainLabel : public QLabel {
  Q_OBJECT
 public:
  explicit PlainLabel(QWidget* parent = nullptr);
  explicit PlainLabel(const QString& text, QWidget* parent = nullptr);
};

// A tool tip that shows `text` as typed: Qt reads a tool tip that looks like
// markup as rich text, so such a text goes in escaped (others unchanged).
QString plainToolTip(const QString& text);
