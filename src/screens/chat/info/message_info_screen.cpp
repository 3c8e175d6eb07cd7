/*
 * Builds a scrollable page from one message record and opens it on a navigator. The constructor
 * fills the widgets once from the message it is given; nothing here rereads it later.
 * sectionTitle() and infoTile() append to the column and also remember the titles and icons in
 * lists, which refresh() walks to recolour them when the appearance changes. formatDate() turns
 * the stored time texts into what the tiles show.
 */
#include "chat/info/message_info_screen.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "widgets/page_bar.h"
#include "widgets/plain_label.h"

namespace {

constexpr int kSectionGap = 20;

QColor appBarColour(bool dark) { return dark ? QColor::fromRgba(0xFF1F1F1F) : QColor(Qt::white); }

}  // namespace

// The widgets are created without a parent; adding them to the layouts and to the scroll area
// below hands them over to the page, which then deletes them.
MessageInfoScreen::MessageInfoScreen(messageModel message, QWidget* parent)
    : Page(parent),
      m_message(std::move(message)),
      m_bar(new PageBar(QStringLiteral("Message info"))),
      m_scroll(new QScrollArea),
      m_textCard(new QWidget),
      m_text(new PlainLabel) {
  setObjectName(QStringLiteral("messageInfoScreen"));
  setAutoFillBackground(true);
  m_bar->backButton()->setObjectName(QStringLiteral("messageInfoBack"));

  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("messageInfoBody"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(0);

  // 1. The text itself, on a card; service text is never read as markup.
  m_textCard->setObjectName(QStringLiteral("messageInfoTextCard"));
  m_textCard->setAutoFillBackground(true);
  auto* card = new QVBoxLayout(m_textCard);
  card->setContentsMargins(16, 16, 16, 16);
  m_text->setObjectName(QStringLiteral("messageInfoText"));
  m_text->setTextFormat(Qt::PlainText);
  m_text->setWordWrap(true);
  m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_text->setText(m_message.messageText().value_or(QString()));
  card->addWidget(m_text);
  column->addWidget(m_textCard);
  column->addSpacing(kSectionGap);

  // 2. to 5. One section per moment of the message's life.
  sectionTitle(column, QStringLiteral("Sent"));
  infoTile(column, QStringLiteral("access_time"), QStringLiteral("Sent at"), formatDate(m_message.sentTime));
  column->addSpacing(kSectionGap);

  // Presence alone picks the tile's title: a time that is set but empty gives "Delivered at" with
  // "Not available", while an unset one gives "Status" with "Not delivered yet". The read section
  // below works the same way.
  const bool delivered = m_message.deliveredTime.has_value();
  sectionTitle(column, QStringLiteral("Delivered"));
  infoTile(column, QStringLiteral("done"), delivered ? QStringLiteral("Delivered at") : QStringLiteral("Status"),
           delivered ? formatDate(m_message.deliveredTime) : QStringLiteral("Not delivered yet"));
  column->addSpacing(kSectionGap);

  const bool read = m_message.readTime.has_value();
  sectionTitle(column, QStringLiteral("Read"));
  infoTile(column, QStringLiteral("done_all"), read ? QStringLiteral("Read at") : QStringLiteral("Status"),
           read ? formatDate(m_message.readTime) : QStringLiteral("Not seen yet"));

  // An unset flag counts as not edited. The flag alone decides, so an edited message without a
  // modification time still gets the section, showing "Not available".
  if (m_message.isModified.value_or(false)) {
    column->addSpacing(kSectionGap);
    sectionTitle(column, QStringLiteral("Edited"));
    infoTile(column, QStringLiteral("edit"), QStringLiteral("Modified at"), formatDate(m_message.modifiedTime));
  }
  column->addStretch(1);

  m_scroll->setObjectName(QStringLiteral("messageInfoScroll"));
  m_scroll->setWidgetResizable(true);
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setWidget(body);
  m_scroll->viewport()->setAutoFillBackground(false);
  // QScrollArea::setWidget() turns automatic background filling on for its widget, so this has to
  // come after it. With the viewport and the body both unfilled, the page's own window colour
  // shows through behind the sections.
  body->setAutoFillBackground(false);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  page->addWidget(m_bar);
  page->addWidget(m_scroll, 1);

  connect(m_bar, &PageBar::backClicked, this, [this] {
    // Without a navigator showing the page the click does nothing.
    if (Navigator* shownBy = navigator()) shownBy->remove(this);
  });
  AppearanceWatch::attach(this, [this] { refresh(); });
}

// Example: "2024-03-05 14:07:00" has its separator at index 10 and no zone, so it is parsed as
// "2024-03-05T14:07:00Z" and gives "05 Mar 2024 • 02:07 PM". With "+05:30" at the end the same
// clock is moved to UTC and gives "05 Mar 2024 • 08:37 AM".
QString MessageInfoScreen::formatDate(const std::optional<QString>& time) {
  if (!time || time->isEmpty()) return QStringLiteral("Not available");
  const QString& text = *time;
  // A time without a zone is read as UTC and written as UTC, so its clock
  // stays exactly as written (no local-time gap of a daylight-saving change
  // can move it).
  static const QRegularExpression zoneAtEnd(QStringLiteral("(Z|[+-]\\d{2}(:?\\d{2})?)$"),
                                            QRegularExpression::CaseInsensitiveOption);
  QDateTime parsed;
  const qsizetype timeStart = text.indexOf(QRegularExpression(QStringLiteral("[T ]")));
  // A date without a time counts as midnight UTC, so "2024-03-05" shows "05 Mar 2024 • 12:00 AM".
  if (timeStart < 0) {
    parsed = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0), Qt::UTC);
  } else {
    const bool zoned = zoneAtEnd.match(text.mid(timeStart)).hasMatch();
    QString readable = text;
    readable[timeStart] = u'T';
    parsed = QDateTime::fromString(zoned ? readable : readable + u'Z', Qt::ISODateWithMs);
  }
  if (!parsed.isValid()) return text;
  parsed = parsed.toUTC();
  // The fixed English locale keeps month names and AM/PM the same whatever the system's language.
  return QLocale(QLocale::English, QLocale::UnitedStates)
      .toString(parsed, QStringLiteral("dd MMM yyyy \u2022 hh:mm AP"));
}

QToolButton* MessageInfoScreen::backButton() const { return m_bar->backButton(); }

void MessageInfoScreen::sectionTitle(QVBoxLayout* column, const QString& title) {
  auto* label = new PlainLabel(title);
  label->setObjectName(QStringLiteral("messageInfoSection"));
  m_sectionTitles.append(label);
  column->addWidget(label);
  column->addSpacing(8);
}

void MessageInfoScreen::infoTile(QVBoxLayout* column, const QString& icon, const QString& title, const QString& value) {
  auto* tile = new QWidget;
  tile->setObjectName(QStringLiteral("messageInfoTile"));
  auto* row = new QHBoxLayout(tile);
  row->setContentsMargins(0, 4, 0, 4);
  row->setSpacing(16);
  auto* symbol = new AppIcon(icon, AppTheme::getTextColor(true), 24);
  m_tileIcons.append(symbol);
  row->addWidget(symbol, 0, Qt::AlignVCenter);
  auto* lines = new QVBoxLayout;
  lines->setSpacing(2);
  auto* titleLabel = new PlainLabel(title);
  titleLabel->setObjectName(QStringLiteral("messageInfoTileTitle"));
  auto* valueLabel = new PlainLabel(value);
  valueLabel->setObjectName(QStringLiteral("messageInfoTileValue"));
  valueLabel->setTextFormat(Qt::PlainText);
  valueLabel->setWordWrap(true);
  // These two labels hand over a function that works out their style, so unlike the section titles
  // they are not collected for refresh().
  AppTextStyles::follow(
      titleLabel, [](const QWidget*) { return AppTextStyles::text(15, QFont::Medium, AppTheme::getTextColor(true)); });
  AppTextStyles::follow(
      valueLabel, [](const QWidget*) { return AppTextStyles::text(13, QFont::Normal, AppTheme::getTextColor(false)); });
  lines->addWidget(titleLabel);
  lines->addWidget(valueLabel);
  row->addLayout(lines, 1);
  column->addWidget(tile);
}

void MessageInfoScreen::refresh() {
  const ThemeData theme = AppTheme::current();
  QPalette page = palette();
  // The Window role is what automatic background filling paints with, on the page and on the text
  // card alike.
  page.setColor(QPalette::Window, theme.background);
  setPalette(page);
  m_bar->setColours(appBarColour(theme.dark), theme.dark ? QColor(Qt::white) : QColor(Qt::black));
  QPalette card = m_textCard->palette();
  card.setColor(QPalette::Window, theme.dark ? theme.surface : AppTheme::imageIconColor());
  m_textCard->setPalette(card);
  AppTextStyles::apply(m_text,
                       AppTextStyles::text(15, QFont::Normal, theme.dark ? QColor(Qt::white) : QColor(Qt::black)));
  for (QLabel* title : std::as_const(m_sectionTitles))
    AppTextStyles::apply(title, AppTextStyles::text(13, QFont::Bold, theme.primary));
  for (AppIcon* icon : std::as_const(m_tileIcons)) icon->setColor(AppTheme::getTextColor(true));
}

// The page is created without a parent and given to the navigator, so the null check comes first:
// without a navigator there would be nobody to hand it to.
void openMessageInfo(Navigator* navigator, const messageModel& message) {
  if (!navigator) return;
  navigator->push(new MessageInfoScreen(message), QStringLiteral("/message_info"));
}

void openMessageInfo(const QWidget* from, const messageModel& message) {
  openMessageInfo(Navigator::of(from), message);
}
