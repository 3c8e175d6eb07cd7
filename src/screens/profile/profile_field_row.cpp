/*
 * Shows a caption with its value below and, beside the value, an optional mark. Colours, sizes and
 * texts are settled in the constructor and nothing here changes them later, so a new theme, factor
 * or value needs a new row. The row itself neither copies nor verifies: it emits a signal and
 * leaves the work to whoever is connected.
 */
#include "profile/profile_field_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_state.h"
#include "widgets/plain_label.h"
#include "widgets/press_and_hold.h"

ProfileFieldRow::ProfileFieldRow(const profile_rules::Row& row, profile_rules::Mark mark, double widthFactor,
                                 double heightFactor, QWidget* parent)
    : QWidget(parent),
      m_label(new PlainLabel(row.label, this)),
      m_value(new PlainLabel(row.value, this)),
      m_mark(mark) {
  setObjectName(QStringLiteral("row_") + row.label);
  const bool dark = AppearanceState::isDark();
  // Used above and below alike, so neighbouring rows stand twice this far apart. A factor of 1.25
  // gives 7.5, rounded to 8.
  const int space = qRound(6 * heightFactor);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, space, 0, space);
  column->setSpacing(qRound(2 * heightFactor));
  m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  AppTextStyles::apply(m_label,
                       AppTextStyles::text(11 * widthFactor, QFont::Normal,
                                           dark ? QColor::fromRgba(0xFF9E9E9E) : QColor::fromRgba(0xFF757575)));
  column->addWidget(m_label);

  auto* line = new QHBoxLayout;
  line->setSpacing(8);
  m_value->setObjectName(QStringLiteral("value"));
  // The value is shown literally, even if it looks like HTML.
  m_value->setTextFormat(Qt::PlainText);
  m_value->setWordWrap(true);
  m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  AppTextStyles::apply(m_value, AppTextStyles::text(13 * widthFactor, QFont::Medium,
                                                    dark ? QColor(Qt::white) : AppTheme::withOpacity(Qt::black, 0.87)));
  // The value takes all the width left over, which keeps the mark at the right end and lets a long
  // value wrap instead of pushing it out.
  line->addWidget(m_value, 1);
  if (mark != profile_rules::Mark::None) {
    const bool warning = mark == profile_rules::Mark::Warning;
    // The mark grows with the letters beside it: a width factor of 1.3 at a text scale of 1 gives
    // an edge of 26.
    const int edge = qRound(20 * widthFactor * AppearanceState::textScale());
    m_markButton = new QToolButton(this);
    m_markButton->setObjectName(warning ? QStringLiteral("notVerified") : QStringLiteral("verified"));
    m_markButton->setAutoRaise(true);
    m_markButton->setIcon(AppIcon::icon(warning ? QStringLiteral("warning") : QStringLiteral("check_circle"),
                                        warning ? AppTheme::orange() : AppTheme::current().primary, edge));
    m_markButton->setIconSize({edge, edge});
    m_markButton->setFixedSize(edge, edge);
    m_markButton->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    m_markButton->setToolTip(warning ? QStringLiteral("Not Verified. Tap to verify.") : QStringLiteral("Verified"));
    // Only the warning can be acted on; the verified mark is a button too, but a click on it does
    // nothing and it just offers its tooltip.
    if (warning) {
      m_markButton->setCursor(Qt::PointingHandCursor);
      connect(m_markButton, &QToolButton::clicked, this, &ProfileFieldRow::verifyRequested);
    }
    line->addWidget(m_markButton, 0, Qt::AlignVCenter);
  }
  column->addLayout(line);

  // The whole row is watched, not just the value. The text is read from the label when the press
  // happens, and a row that is not copyable gets no watcher.
  if (row.copyable) {
    PressAndHold* press = PressAndHold::watch(this);
    connect(press, &PressAndHold::longPressed, this, [this] { emit copyRequested(m_value->text()); });
  }
}

QString ProfileFieldRow::label() const { return m_label->text(); }
QString ProfileFieldRow::value() const { return m_value->text(); }
