#include "widgets/wrapping_hint.h"

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Above and below the wrapped lines inside the grown field.
constexpr int kWrappedHintMargin = 4;

// Where the empty field's placeholder begins and ends: from the cursor of the
// empty field to the end of the field's contents.
std::pair<int, int> hintSpan(const QLineEdit* field) {
  QStyleOptionFrame frame;
  frame.initFrom(field);
  frame.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field);
  const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &frame, field);
  // The cursor stands across the place where the text begins.
  const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
  return {std::max(contents.left(), start), contents.right()};
}

}  // namespace

WrappingHint::WrappingHint(QLineEdit* field, const QString& hint) : PlainLabel(field), m_field(field), m_hint(hint) {
  setWordWrap(true);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
  field->setPlaceholderText(hint);
  field->installEventFilter(this);
  connect(field, &QLineEdit::textChanged, this, &WrappingHint::fit);
  fit();
}

bool WrappingHint::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_field) {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::FontChange:
      case QEvent::PaletteChange:
      case QEvent::StyleChange:
      case QEvent::Show: fit(); break;
      default: break;
    }
  }
  return PlainLabel::eventFilter(watched, event);
}

void WrappingHint::fit() {
  // The span is the empty field's; while something is typed the field keeps
  // the height the hint gave it, so the page does not move under the typing.
  if (m_field->text().isEmpty()) {
    const auto [left, right] = hintSpan(m_field);
    const int room = right - left;
    m_wraps = !m_hint.isEmpty() && room > 0 && m_field->fontMetrics().horizontalAdvance(m_hint) > room;
    if (m_wraps) {
      setText(m_hint);
      setFont(m_field->font());
      // A sheet's colour for labels would win over a palette's.
      const QString colour =
          QStringLiteral("color: %1;").arg(m_field->palette().color(QPalette::PlaceholderText).name(QColor::HexArgb));
      if (styleSheet() != colour) setStyleSheet(colour);
      const int height = heightForWidth(room);
      growField(height + 2 * kWrappedHintMargin);
      setGeometry(left, (m_field->height() - height) / 2, room, height);
    } else {
      growField(0);
    }
  }
  showAsPlaceholder(!m_wraps);
  setVisible(m_wraps && m_field->text().isEmpty());
}

void WrappingHint::showAsPlaceholder(bool asPlaceholder) {
  if (asPlaceholder == (m_field->placeholderText() == m_hint)) return;
  m_field->setPlaceholderText(asPlaceholder ? m_hint : QString());
  // An empty field is named by its placeholder; while this label stands for it, by the hint.
  if (!asPlaceholder && m_field->accessibleName().isEmpty()) {
    m_field->setAccessibleName(m_hint);
    m_namesField = true;
  } else if (asPlaceholder && m_namesField) {
    m_field->setAccessibleName(QString());
    m_namesField = false;
  }
}

void WrappingHint::growField(int height) {
  // Whatever else set the field's least height since stays its resting one.
  if (m_field->minimumHeight() != m_grownHeight) m_restingHeight = m_field->minimumHeight();
  m_grownHeight = height > m_restingHeight ? height : 0;
  const int wanted = m_grownHeight ? m_grownHeight : m_restingHeight;
  if (m_field->minimumHeight() != wanted) m_field->setMinimumHeight(wanted);
}
