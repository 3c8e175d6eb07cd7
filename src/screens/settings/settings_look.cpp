#include "settings/settings_look.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "widgets/page_bar.h"

namespace settings_look {

void colourBar(PageBar* bar, double titleSize, int titleWeight) {
  const bool dark = AppTheme::current().dark;
  const QColor background = dark ? QColor::fromRgba(0xFF1F1F1F) : QColor(Qt::white);
  bar->setColours(background, AppTheme::getTextColor());
  AppTextStyles::apply(bar->titleLabel(), AppTextStyles::text(titleSize, titleWeight, AppTheme::getTextColor()));
}

QString answerText(const QJsonValue& answer) {
  if (answer.isObject()) return QString::fromUtf8(QJsonDocument(answer.toObject()).toJson(QJsonDocument::Compact));
  if (answer.isArray()) return QString::fromUtf8(QJsonDocument(answer.toArray()).toJson(QJsonDocument::Compact));
  if (answer.isString()) return answer.toString();
  return answer.toVariant().toString();
}

}  // namespace settings_look
