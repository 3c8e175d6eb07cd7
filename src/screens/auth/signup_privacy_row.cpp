/*
 * Lays a check box, a text and a link in one row above an error label that takes no space until a
 * message is set. It judges nothing: the owner listens to the box and the link, and passes errors
 * and text size in.
 */
#include "auth/signup_privacy_row.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "widgets/link_button.h"
#include "widgets/plain_label.h"

SignupPrivacyRow::SignupPrivacyRow(QWidget* parent)
    : QWidget(parent),
      m_box(new QCheckBox),
      m_agree(new PlainLabel(QStringLiteral("I agree to the "))),
      m_link(new LinkButton(QStringLiteral("Privacy Policy"))),
      m_error(new PlainLabel) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  row->addWidget(m_box);
  row->addSpacing(6);
  row->addWidget(m_agree);
  row->addWidget(m_link);
  row->addStretch(1);
  column->addLayout(row);
  column->addWidget(m_error);
  m_box->setCursor(Qt::PointingHandCursor);
  // The words beside the box are separate widgets, so assistive tools need the name given here.
  m_box->setAccessibleName(QStringLiteral("I agree to the Privacy Policy"));
  m_error->setWordWrap(true);
  m_error->hide();
  AppTextStyles::follow(m_error, AppTextStyles::redText);
}

void SignupPrivacyRow::setError(const std::optional<QString>& error) {
  m_error->setText(error.value_or(QString()));
  m_error->setVisible(error.has_value());
}

void SignupPrivacyRow::setTextSize(double size) {
  const ThemeData theme = AppTheme::current();
  // The faded colour is worked out from the theme at this moment, so call this again after a theme
  // change.
  AppTextStyles::apply(m_agree, AppTextStyles::text(size, QFont::Normal, AppTheme::withOpacity(theme.bodyText, 0.7)));
  m_link->setTextFont(AppTextStyles::text(size).font);
}
