#include "widgets/plain_label.h"

#include <QTextDocument>

PlainLabel::PlainLabel(QWidget* parent) : PlainLabel(QString(), parent) {}

PlainLabel::PlainLabel(const QString& text, QWidget* parent) : QLabel(parent) {
  // Set before the text, which is then never parsed as rich text.
  setTextFormat(Qt::PlainText);
  setText(text);
}

// Qt decides with the same test whether a tool tip is rich text.
QString plainToolTip(const QString& text) {
  return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
