/*
 * Lays out the code, the arrow and, in one look, a divider in a tight row that behaves as a single
 * button. Colours are set in recolour(), which is handed to AppearanceWatch, while the font comes
 * from the owner through setTextFont(). A completed left click ends in the tapped() signal; the
 * owner then opens the picker and returns the choice through setCode().
 */
#include "auth/country_code_selector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "look/app_icon.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "widgets/plain_label.h"

CountryCodeSelector::CountryCodeSelector(Look look, QWidget* parent)
    : QWidget(parent), m_look(look), m_code(new PlainLabel), m_arrow(new AppIcon(QStringLiteral("arrow_drop_down"))) {
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  row->addWidget(m_code);
  row->addWidget(m_arrow);
  // In the Plain look m_divider stays null, which recolour() tests before it colours the line.
  if (m_look == Look::BoldWithDivider) {
    m_divider = new QFrame;
    m_divider->setFixedSize(1, 24);
    // The frame has no shape of its own; the line is its background, filled with the palette's
    // Window colour.
    m_divider->setAutoFillBackground(true);
    row->addSpacing(6);
    row->addWidget(m_divider);
  }
  AppearanceWatch::attach(this, [this] { recolour(); });
}

void CountryCodeSelector::setCode(const QString& code) { m_code->setText(code); }

QString CountryCodeSelector::code() const { return m_code->text(); }

void CountryCodeSelector::setTextFont(const QFont& font) {
  QFont shown = font;
  // Bold is forced on a copy, so the caller's weight counts only in the Plain look.
  if (m_look == Look::BoldWithDivider) shown.setWeight(QFont::Bold);
  m_code->setFont(shown);
}

void CountryCodeSelector::recolour() {
  const ThemeData theme = AppTheme::current();
  const QColor text = m_look == Look::BoldWithDivider ? theme.primary : theme.bodyText;
  QPalette palette = m_code->palette();
  palette.setColor(QPalette::WindowText, text);
  m_code->setPalette(palette);
  m_arrow->setColor(m_look == Look::BoldWithDivider ? theme.primary : AppTheme::getTextColor(false));
  if (m_divider) {
    QPalette line = m_divider->palette();
    line.setColor(QPalette::Window, theme.inputBorder);
    m_divider->setPalette(line);
  }
}

// The press stays here, so the field around the selector does not take the focus.
void CountryCodeSelector::mousePressEvent(QMouseEvent* event) { event->accept(); }

void CountryCodeSelector::mouseReleaseEvent(QMouseEvent* event) {
  // Qt keeps sending the mouse to the widget that took the press, so the release can lie outside;
  // dragging off before letting go cancels the tap.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit tapped();
  event->accept();
}
