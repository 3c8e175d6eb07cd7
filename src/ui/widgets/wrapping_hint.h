#pragma once

#include <QString>

#include "widgets/plain_label.h"

class QLineEdit;

// The hint of a one-line field, which it shows as the field's placeholder
// where it fits on the field's line, and otherwise (a large font scale in a
// narrow window) wrapped onto as many lines as it needs, lying over the field
// in the placeholder's colour and font while the field is empty, the field
// growing to hold it. A field named by nothing else is then named by the hint.
class WrappingHint : public PlainLabel {
  Q_OBJECT
 public:
  WrappingHint(QLineEdit* field, const QString& hint);

  QString hint() const { return m_hint; }
  // Whether the hint is too wide for the field's one line.
  bool wraps() const { return m_wraps; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fit();
  void showAsPlaceholder(bool asPlaceholder);
  void growField(int height);

  QLineEdit* m_field;
  QString m_hint;
  bool m_wraps = false;
  bool m_namesField = false;
  // The field's least height before the hint grew it, and what it grew it to.
  int m_restingHeight = 0;
  int m_grownHeight = 0;
};
