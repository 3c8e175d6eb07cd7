/*
 * One label serves both titles, so crossing the width limit changes text and style without
 * rebuilding the heading. The title label starts empty: showWide() has to run before a heading
 * appears, and it sets text, subtitle visibility and fonts together. title() and subtitle() read
 * the labels back.
 */
#include "auth/auth_title.h"

#include <QLabel>
#include <QVBoxLayout>

#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "widgets/plain_label.h"

AuthTitle::AuthTitle(const QString& narrowTitle, const QString& wideTitle, const QString& subtitle, QWidget* parent)
    : QWidget(parent),
      m_narrow(narrowTitle),
      m_wide(wideTitle),
      m_title(new PlainLabel),
      m_subtitle(new PlainLabel(subtitle)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(m_title, 0, Qt::AlignHCenter);
  column->addWidget(m_subtitle, 0, Qt::AlignHCenter);
  m_title->setAlignment(Qt::AlignCenter);
  m_subtitle->setAlignment(Qt::AlignCenter);
}

void AuthTitle::showWide(bool wide, double subtitleSize) {
  m_title->setText(wide ? m_wide : m_narrow);
  AppTextStyles::apply(m_title, wide ? AppTextStyles::webheadertop(this) : AppTextStyles::headertop(this));
  m_subtitle->setVisible(wide);
  // A size of 0 or less selects the body style; the login screen passes 15 * scale, which gives 20
  // at scale 1.333.
  AppTextStyles::apply(m_subtitle, subtitleSize > 0
                                       ? AppTextStyles::text(subtitleSize, QFont::Normal, AppTheme::getTextColor(false))
                                       : AppTextStyles::bodyText(this, QFont::Normal));
}

QString AuthTitle::title() const { return m_title->text(); }

// isHidden() reports the label's own hidden state, so a subtitle that was not hidden itself still
// counts while an ancestor is invisible.
QString AuthTitle::subtitle() const { return m_subtitle->isHidden() ? QString() : m_subtitle->text(); }
