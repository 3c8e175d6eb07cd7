/*
 * Builds the parts that settings pages assemble in the same way: the coloured bar, the
 * bar-over-body layout, the scroll area, the loading view and two forms of notice. The functions
 * keep no state of their own and either change the widgets they are handed or return new ones for
 * the caller to place. Both notice builders start from SnackBarNotice::of and then replace its
 * content with a function that builds the widgets.
 */
#include "settings/settings_look.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "widgets/page_bar.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"
#include "widgets/snack_bar.h"

namespace settings_look {

void colourBar(PageBar* bar, double titleSize, int titleWeight) {
  // The theme is read at the moment of the call, so a page has to call this again when the theme
  // changes; the settings menu and the theme screen do so from their refresh.
  const bool dark = AppTheme::current().dark;
  const QColor background = dark ? QColor::fromRgba(0xFF1F1F1F) : QColor(Qt::white);
  bar->setColours(background, AppTheme::getTextColor());
  bar->setTitleFont(titleSize, titleWeight);
}

void stackUnderBar(QWidget* page, PageBar* bar, QWidget* body) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(body, 1);
}

QScrollArea* scrolling(QWidget* content, QScrollArea* area) {
  if (!area) area = new QScrollArea;
  // The area takes ownership of the content here.
  area->setWidget(content);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  return area;
}

QWidget* loadingView(double strokeWidth, QLabel* status) {
  auto* view = new QWidget;
  auto* column = new QVBoxLayout(view);
  // Equal stretches above and below keep the ring, and the status if there is one, in the vertical
  // middle.
  column->addStretch(1);
  column->addWidget(new ProgressRing(AppTheme::blue(), strokeWidth), 0, Qt::AlignCenter);
  if (status) {
    column->addSpacing(16);
    status->setAlignment(Qt::AlignCenter);
    column->addWidget(status);
  }
  column->addStretch(1);
  return view;
}

QString answerText(const QJsonValue& answer) {
  // A QJsonDocument holds an object or an array, so plain values take the other branches.
  if (answer.isObject()) return QString::fromUtf8(QJsonDocument(answer.toObject()).toJson(QJsonDocument::Compact));
  if (answer.isArray()) return QString::fromUtf8(QJsonDocument(answer.toArray()).toJson(QJsonDocument::Compact));
  if (answer.isString()) return answer.toString();
  // Numbers and booleans go through QVariant, so true gives "true"; null gives an empty text.
  return answer.toVariant().toString();
}

SnackBarNotice titledNotice(NoticeKind kind, const QString& title, const QString& text,
                            std::chrono::milliseconds duration) {
  SnackBarNotice notice = SnackBarNotice::of(kind, text);
  notice.duration = duration;
  // The strings are captured by value, because the function may run after this one has returned
  // and its arguments are gone.
  notice.content = [title, text = notice.message]() -> QWidget* {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* heading = new PlainLabel(title);
    auto* body = new PlainLabel(text);
    body->setWordWrap(true);
    AppTextStyles::apply(heading, AppTextStyles::text(14, QFont::Bold, Qt::white));
    AppTextStyles::apply(body, AppTextStyles::text(14, QFont::Normal, Qt::white));
    column->addWidget(heading);
    column->addWidget(body);
    return content;
  };
  return notice;
}

SnackBarNotice sizedNotice(NoticeKind kind, const QString& text, double textSize) {
  SnackBarNotice notice = SnackBarNotice::of(kind, text);
  notice.content = [text = notice.message, textSize]() -> QWidget* {
    auto* message = new PlainLabel(text);
    message->setWordWrap(true);
    AppTextStyles::apply(message, AppTextStyles::text(textSize, QFont::Normal, Qt::white));
    return message;
  };
  return notice;
}

}  // namespace settings_look
