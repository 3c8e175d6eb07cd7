/*
 * Shows a fixed text as a scrolling column of cards, measured by the window's width and coloured
 * by the theme. The appearance watch attached in the constructor calls refresh(), which recolours
 * the bar and the background and builds the column again only when the width class or the dark
 * setting has changed. buildColumn() stacks a header card and one card per section from the
 * helpers above it. Those helpers take their sizes as arguments and put the theme's colours into
 * the labels as they build them, which is why a theme change needs new widgets.
 */
#include "settings/privacy_policy_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "settings/privacy_policy_text.h"
#include "settings/settings_card.h"
#include "settings/settings_look.h"
#include "widgets/centred_column.h"
#include "widgets/page_bar.h"
#include "widgets/plain_label.h"

namespace {

using privacy_policy_rules::Sizes;
using privacy_policy_rules::WidthClass;

// The object name selectable() gives its labels and selectableTexts() searches for.
const QString kSelectable = QStringLiteral("selectable");

// The label is fixed to the icon's square, so a layout cannot stretch it. A fractional size is cut
// to whole pixels.
QLabel* symbol(const QString& name, const QColor& colour, double size) {
  auto* label = new PlainLabel;
  const int edge = static_cast<int>(size);
  label->setPixmap(AppIcon::icon(name, colour, edge).pixmap(edge, edge));
  label->setFixedSize(edge, edge);
  return label;
}

// The string is read as markup, so plain text has to be escaped before it comes here, as
// paragraph() and bulletPoint() do.
QLabel* wrapped(const QString& html, double size, int weight, const QColor& colour) {
  auto* label = new QLabel(html);
  label->setWordWrap(true);
  label->setTextFormat(Qt::RichText);
  AppTextStyles::apply(label, AppTextStyles::text(size, weight, colour));
  return label;
}

QString withLineHeight(const QString& html, int percent) {
  // The html goes in last because a chained arg() also replaces markers in what was inserted
  // before it; a "%1" in the text itself thus stays as written.
  return QStringLiteral("<p style=\"line-height:%1%\">%2</p>").arg(percent).arg(html);
}

QLabel* paragraph(const QString& text, double size) {
  return wrapped(withLineHeight(text.toHtmlEscaped(), 150), size, QFont::Normal, AppTheme::getTextColor());
}

// A filled circle, lowered to sit beside the first line of its text.
class BulletDot : public QWidget {
 public:
  // The added pixel makes up for the fraction lost in the cast. A 6 px dot lowered by 6.3 ends at
  // 12.3 and gets a widget of 7 by 13.
  BulletDot(double diameter, double lowered) : m_diameter(diameter) {
    setFixedSize(static_cast<int>(diameter) + 1, static_cast<int>(lowered + diameter) + 1);
    m_top = lowered;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::withOpacity(AppTheme::current().primary, 0.8));
    painter.drawEllipse(QRectF(0, m_top, m_diameter, m_diameter));
  }

 private:
  double m_diameter;
  double m_top = 0;
};

QWidget* bulletPoint(const privacy_policy_text::Bullet& bullet, double size, double dot) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(4, 0, 0, 10);
  layout->setSpacing(10);
  // Without the top alignment the fixed-size dot would be centred against the whole wrapped text.
  // For 14 px text it is lowered by 6.3 px.
  layout->addWidget(new BulletDot(dot, 0.45 * size), 0, Qt::AlignTop);
  // All four values go in with a single arg() call, so a marker inside the bullet's text is not
  // replaced. HexArgb keeps the alpha of the colours, which a plain name() would drop.
  const QString html = QStringLiteral(
                           "<span style=\"font-weight:700; color:%1\">%2</span>"
                           "<span style=\"color:%3\">%4</span>")
                           .arg(AppTheme::getTextColor().name(QColor::HexArgb), bullet.lead.toHtmlEscaped(),
                                AppTheme::getTextColor(false).name(QColor::HexArgb), bullet.body.toHtmlEscaped());
  layout->addWidget(wrapped(withLineHeight(html, 140), size, QFont::Normal, AppTheme::getTextColor()), 1);
  return row;
}

// The row takes over `text`, which gets all the width the icon leaves, so a long wrapped label
// breaks within the row.
QWidget* contactRow(const QString& icon, const QColor& iconColour, QLabel* text, const Sizes& sizes) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(symbol(icon, iconColour, sizes.contactIcon));
  layout->addWidget(text, 1);
  return row;
}

QLabel* selectable(const QString& text, const Sizes& sizes) {
  auto* label = new PlainLabel(text);
  label->setObjectName(kSelectable);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  AppTextStyles::apply(label, AppTextStyles::text(sizes.paragraph, QFont::Bold, AppTheme::current().primary));
  return label;
}

SettingsCard* sectionCard(const privacy_policy_text::Section& section, const Sizes& sizes, bool large) {
  auto* card = new SettingsCard(12);
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(sizes.cardInset, sizes.cardInset, sizes.cardInset, sizes.cardInset);
  layout->setSpacing(0);
  auto* heading = new QHBoxLayout;
  heading->setSpacing(10);
  heading->addWidget(symbol(section.icon, AppTheme::current().primary, sizes.sectionIcon));
  auto* title = new PlainLabel(section.title);
  title->setWordWrap(true);
  AppTextStyles::apply(title, AppTextStyles::text(sizes.sectionTitle, QFont::Bold, AppTheme::getTextColor()));
  heading->addWidget(title, 1);
  layout->addLayout(heading);
  // The gap under the heading follows the card's inset: 14 gives 8 px, 20 gives 12 and 32 gives
  // 19.
  layout->addSpacing(static_cast<int>(0.6 * sizes.cardInset));
  bool first = true;
  for (const privacy_policy_text::Block& block : section.blocks) {
    if (block.paragraph) {
      layout->addWidget(paragraph(block.text, sizes.paragraph));
      // Only a paragraph that opens the section is given space after it. Later paragraphs add
      // none, and a bullet carries its own bottom margin of 10 px.
      if (first) layout->addSpacing(large ? 18 : 12);
    } else {
      layout->addWidget(bulletPoint(block.bullet, sizes.paragraph, sizes.bulletDot));
    }
    first = false;
  }
  // The contact rows come after all blocks of the section, whatever their kind.
  if (section.contactRows) {
    layout->addWidget(contactRow(QStringLiteral("email"), AppTheme::current().primary,
                                 selectable(privacy_policy_text::contactEmail(), sizes), sizes));
    layout->addSpacing(12);
    layout->addWidget(contactRow(QStringLiteral("phone"), AppTheme::current().primary,
                                 selectable(privacy_policy_text::contactPhone(), sizes), sizes));
    layout->addSpacing(12);
    auto* grievance = new PlainLabel(QStringLiteral("Brevantis Solutions (Grievance Officer)"));
    grievance->setWordWrap(true);
    AppTextStyles::apply(grievance, AppTextStyles::text(sizes.paragraph, QFont::Normal, AppTheme::getTextColor()));
    layout->addWidget(contactRow(QStringLiteral("business"), AppTheme::getTextColor(false), grievance, sizes));
  }
  return card;
}

QWidget* headerCard(const Sizes& sizes, bool large) {
  auto* card = new SettingsCard(16);
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(sizes.cardInset, sizes.cardInset, sizes.cardInset, sizes.cardInset);
  layout->setSpacing(0);

  const QColor primary = AppTheme::current().primary;
  auto* badge = new SettingsCard(0);
  const int badgeInset = large ? 16 : 12;
  // The badge is a circle: its edge is the icon plus an inset on both sides, and its radius is
  // half of that. A 28 px icon with insets of 12 gives an edge of 52 and a radius of 26; the large
  // class gives 80 and 40.
  const int badgeEdge = static_cast<int>(sizes.headerIcon) + 2 * badgeInset;
  badge->setFixedSize(badgeEdge, badgeEdge);
  badge->setRadius(badgeEdge / 2.0);
  badge->setBackground(AppTheme::withOpacity(primary, 0.1));
  auto* badgeLayout = new QVBoxLayout(badge);
  badgeLayout->setContentsMargins(badgeInset, badgeInset, badgeInset, badgeInset);
  badgeLayout->addWidget(symbol(QStringLiteral("security"), primary, sizes.headerIcon));

  auto* name = new PlainLabel(QStringLiteral("Tavelo Chat"));
  AppTextStyles::apply(name, AppTextStyles::text(sizes.productName, QFont::Bold, AppTheme::getTextColor()));
  auto* subtitle = new PlainLabel(QStringLiteral("Privacy Policy & Data Protection"));
  subtitle->setWordWrap(true);
  AppTextStyles::apply(subtitle,
                       AppTextStyles::text(sizes.headerSubtitle, QFont::Medium, AppTheme::getTextColor(false)));
  auto* names = new QVBoxLayout;
  names->setSpacing(4);
  names->addWidget(name);
  names->addWidget(subtitle);
  auto* top = new QHBoxLayout;
  top->setSpacing(large ? 24 : 16);
  top->addWidget(badge);
  top->addLayout(names, 1);
  layout->addLayout(top);

  const int dividerSpace = large ? 48 : 32;
  // Half the space goes above the line and half below, 16 px each or 24 in the large class.
  layout->addSpacing(dividerSpace / 2);
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  // With the border removed, the style sheet's background is what draws the line, and this height
  // makes it one pixel thick.
  divider->setFixedHeight(1);
  divider->setStyleSheet(
      QStringLiteral("background: %1; border: none;").arg(AppTheme::current().divider.name(QColor::HexArgb)));
  layout->addWidget(divider);
  layout->addSpacing(dividerSpace / 2);

  auto* updated = new PlainLabel(QStringLiteral("Last Updated: June 1, 2026"));
  TextStyle updatedStyle = AppTextStyles::text(sizes.lastUpdated, QFont::Normal, AppTheme::getTextColor(false));
  updatedStyle.font.setItalic(true);
  AppTextStyles::apply(updated, updatedStyle);
  layout->addWidget(updated);
  layout->addSpacing(8);
  layout->addWidget(paragraph(privacy_policy_text::introduction(), sizes.paragraph));
  return card;
}

}  // namespace

PrivacyPolicyScreen::PrivacyPolicyScreen(QWidget* parent)
    : Page(parent), m_bar(new PageBar(QStringLiteral("Privacy Policy"))), m_scroll(new QScrollArea) {
  m_bar->setTitleCentred(true);
  // An empty widget is enough here, since refresh() sets the real content on the scroll area.
  settings_look::scrolling(new QWidget, m_scroll);
  settings_look::stackUnderBar(this, m_bar, m_scroll);
  connect(m_bar, &PageBar::backClicked, this, &PrivacyPolicyScreen::goBack);
  AppearanceWatch::attach(this, [this] { refresh(); });
}

// Each section with contact rows contributes two labels, the mail address and the phone number.
// Before the first build there is no column and the list is empty. A rebuild replaces the labels,
// so fetch them again rather than keep the pointers.
QList<QLabel*> PrivacyPolicyScreen::selectableTexts() const {
  return m_column ? m_column->findChildren<QLabel*>(kSelectable) : QList<QLabel*>{};
}

// When there is nothing to go back to, as when this page was opened directly, the home route takes
// the place of the whole stack.
void PrivacyPolicyScreen::goBack() {
  Navigator* shown = navigator();
  if (shown->canPop())
    shown->remove(this);
  else
    shown->replaceAll(QStringLiteral("/home"));
}

void PrivacyPolicyScreen::refresh() {
  // The class follows the width of the top-level window, not that of this page.
  const WidthClass widthClass = privacy_policy_rules::widthClassOf(window()->width());
  const Sizes sizes = privacy_policy_rules::sizesFor(widthClass);
  // The bar and the background outlive a rebuild, so they are recoloured on each call, ahead of
  // the early return that spares the column.
  settings_look::colourBar(m_bar, sizes.barTitle, QFont::DemiBold);
  QPalette background = m_scroll->palette();
  background.setColor(QPalette::Window, AppTheme::getBackgroundColor());
  m_scroll->setPalette(background);
  const bool dark = AppTheme::current().dark;
  // The page is fixed text: a new width class or theme builds the column anew in its sizes and colours.
  if (m_column && widthClass == m_widthClass && m_builtDark == dark) return;
  // Both values must be stored before buildColumn() runs, because it reads m_widthClass to choose
  // the large spacings; they are also what the next call compares with.
  m_widthClass = widthClass;
  m_builtDark = dark;

  m_column = buildColumn(sizes);
  if (sizes.maximumWidth) m_column->setMaximumWidth(*sizes.maximumWidth);
  auto* holder = new CentredColumn(m_column);
  holder->setInsets(sizes.pageInsetX, sizes.pageInsetY);
  holder->setMaximumContentWidth(sizes.maximumWidth);
  // The scroll area owns its widget and deletes the one set before, so the cards of the earlier
  // build go away here.
  m_scroll->setWidget(holder);
}

QWidget* PrivacyPolicyScreen::buildColumn(const Sizes& sizes) const {
  const bool large = m_widthClass == WidthClass::large;
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(headerCard(sizes, large));
  layout->addSpacing(sizes.headerGap);
  const auto& sections = privacy_policy_text::sections();
  for (size_t index = 0; index < sections.size(); ++index) {
    // The gap stands between sections only; the first one already has headerGap above it.
    if (index > 0) layout->addSpacing(sizes.sectionGap);
    layout->addWidget(sectionCard(sections[index], sizes, large));
  }
  layout->addSpacing(large ? 60 : 40);
  // Takes up spare height in a tall window, so that the cards are not stretched to fill it.
  layout->addStretch(1);
  return column;
}
