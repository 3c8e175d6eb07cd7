/*
 * Lets the user start a chat by phone number: it builds the card, and a NumberLookup on the number
 * field does the searching. Each change the lookup reports runs refresh(), which derives the ring,
 * check mark, notice, found box and start button afresh from the lookup's state, so no copy of
 * that state is kept here. The start button takes the id and name from the same outcome and hands
 * them on through startChat. Sizes and colours are set once, at construction, for the window width
 * passed in.
 */
#include "home/new_chat_dialog.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "home/number_lookup.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"
#include "widgets/wrapping_hint.h"

namespace {

// The leading FF is the alpha, so the colour is opaque; it fills the found user's box.
const QColor kDialogAccent = QColor::fromRgba(0xFF34B7F1);

}  // namespace

// Members are initialised in the order the header declares them, so m_number must stay declared
// before m_lookup, which takes it as its field. The lookup becomes a child of that field and goes
// with it.
NewChatDialog::NewChatDialog(int windowWidth, QWidget* parent)
    : RoundedDialog(16, parent),
      m_title(new PlainLabel(QStringLiteral("Start New Chat"))),
      m_instruction(new PlainLabel(QStringLiteral("Enter the phone number of a registered user"))),
      m_number(new QLineEdit),
      m_lookup(new NumberLookup(m_number)),
      m_ring(new ProgressRing(AppTheme::blue(), 2)),
      m_check(new AppIcon(QStringLiteral("check_circle"), AppTheme::current().primary, 22)),
      m_notice(new QWidget),
      m_noticeText(new PlainLabel),
      m_found(new QWidget),
      m_foundIcon(new AppIcon(QStringLiteral("person"), Qt::white, 24)),
      m_foundTitle(new PlainLabel(QStringLiteral("User Found"))),
      m_foundNameText(new PlainLabel),
      m_cancel(new QPushButton(QStringLiteral("Cancel"))),
      m_start(new QPushButton(QStringLiteral("Start Chat"))) {
  m_instruction->setWordWrap(true);
  new WrappingHint(m_number, QStringLiteral("Enter mobile number"));
  // The visible "Phone Number" label is not the field's buddy, so the field needs this name for
  // screen readers.
  m_number->setAccessibleName(QStringLiteral("Phone Number"));
  m_number->addAction(AppIcon::icon(QStringLiteral("phone"), AppTheme::blue(), 20), QLineEdit::LeadingPosition);
  m_ring->setFixedSize(20, 20);
  m_noticeText->setWordWrap(true);

  // Installed on the dialog, so the widgets made above without a parent get one, and thus an
  // owner, as they or their rows join this layout.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(new AppIcon(QStringLiteral("chat_bubble_outline"), AppTheme::blue(), 24));
  titleRow->addWidget(m_title, 1);
  column->addLayout(titleRow);
  column->addSpacing(8);
  column->addWidget(m_instruction);
  column->addSpacing(16);
  auto* label = new PlainLabel(QStringLiteral("Phone Number"));
  column->addWidget(label);
  auto* fieldRow = new QHBoxLayout;
  fieldRow->addWidget(m_number, 1);
  fieldRow->addWidget(m_ring);
  fieldRow->addWidget(m_check);
  column->addLayout(fieldRow);
  column->addSpacing(12);

  // The notice and the found box are widgets with layouts of their own, so each hides as a whole,
  // icon and texts together, and then takes no room in the column.
  auto* noticeRow = new QHBoxLayout(m_notice);
  noticeRow->addWidget(new AppIcon(QStringLiteral("error_outline"), QColor::fromRgba(0xFF7B1FA2), 20));
  noticeRow->addWidget(m_noticeText, 1);
  column->addWidget(m_notice);
  auto* foundRow = new QHBoxLayout(m_found);
  foundRow->addWidget(m_foundIcon);
  auto* foundTexts = new QVBoxLayout;
  foundTexts->addWidget(m_foundTitle);
  foundTexts->addWidget(m_foundNameText);
  foundRow->addLayout(foundTexts, 1);
  column->addWidget(m_found);
  column->addSpacing(16);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  actions->addWidget(m_cancel);
  actions->addWidget(m_start);
  column->addLayout(actions);
  for (QPushButton* button : {m_cancel, m_start}) button->setCursor(Qt::PointingHandCursor);

  connect(m_lookup, &NumberLookup::changed, this, &NewChatDialog::refresh);
  // Enter with a user found starts the chat, in the field too: the dialog
  // layer presses the default button for a key no widget of the card takes.
  m_start->setDefault(true);
  connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith({}); });
  connect(m_start, &QPushButton::clicked, this, [this] {
    const auto& outcome = m_lookup->outcome();
    // The tests run from left to right: `outcome` must hold a value before its fields are read,
    // and userId must be there before it is dereferenced below.
    if (!outcome || outcome->unreadable || !outcome->result.userId || m_lookup->isSearching()) return;
    // `outcome` refers to the lookup's own record, so the values are copied out before the dialog
    // closes.
    const QString userId = *outcome->result.userId;
    const QString name = outcome->result.name;
    // Closes with the same empty result as "Cancel", so only the signal tells a caller that a chat
    // was chosen. The dialog must outlive this call, since the signal is still to be emitted from
    // it.
    closeWith({});
    emit startChat(userId, name);
  });
  applyLayout(windowWidth);
  // With no outcome yet, this hides the ring, check mark, notice and found box and disables the
  // start button.
  refresh();
}

bool NewChatDialog::isSearching() const { return m_lookup->isSearching(); }

QString NewChatDialog::foundText() const {
  // isHidden() reports what refresh() set on the box itself, so the answer does not depend on the
  // dialog being on screen; isVisible() would.
  return m_found->isHidden() ? QString() : m_foundTitle->text() + QLatin1Char('\n') + m_foundNameText->text();
}

QString NewChatDialog::noticeText() const { return m_notice->isHidden() ? QString() : m_noticeText->text(); }

bool NewChatDialog::showsCheckMark() const { return !m_check->isHidden(); }

void NewChatDialog::refresh() {
  const auto& outcome = m_lookup->outcome();
  const bool searching = m_lookup->isSearching();
  const bool found = outcome && !outcome->unreadable && outcome->result.found;
  // Stays empty for an unreadable outcome and for a hit without an id; the check mark, the found
  // box and the start button all hang on it.
  const std::optional<QString> userId = found ? outcome->result.userId : std::nullopt;
  QString message;
  // Tested first, because `found` is false for an unreadable outcome too, and the second branch
  // would then claim that no user has the number.
  if (outcome && outcome->unreadable)
    message = QStringLiteral("Something went wrong. Please try again.");
  else if (outcome && !found)
    message = QStringLiteral("No user found with this number");
  m_ring->setVisible(searching);
  // The ring and the check mark exclude each other: while a search runs, only the ring can show.
  m_check->setVisible(!searching && userId.has_value());
  m_notice->setVisible(!message.isEmpty());
  m_noticeText->setText(message);
  m_found->setVisible(userId.has_value());
  // Cleared without a hit, so an earlier user's name does not linger in the hidden box.
  m_foundNameText->setText(found ? outcome->result.name : QString());
  m_start->setEnabled(userId.has_value() && !searching);
}

void NewChatDialog::applyLayout(int windowWidth) {
  const bool large = windowWidth >= 900;
  // 375 gives 1 and 750 gives 2; from 900 on it is back to 1.
  const double scale = large ? 1.0 : windowWidth / 375.0;
  const ThemeData theme = AppTheme::current();
  // A phone-sized window gives the dialog all but a margin of 16 on either
  // side, up to the large window's width, so that the number's hint keeps its
  // whole line at a large font scale.
  const int narrowWidth = std::max(qRound(320 * scale), std::min(windowWidth - 32, 420));
  // A window of 375 gives max(320, 343) = 343, one of 600 gives max(512, 420) = 512, and from 900
  // on the width is 420.
  setFixedWidth(std::min(large ? 420 : narrowWidth, std::max(280, windowWidth - 32)));
  // The title and the instruction follow AppTextStyles::widthFactor, not `scale`, so a change to
  // `scale` leaves their size alone.
  AppTextStyles::apply(m_title,
                       AppTextStyles::text(18 * AppTextStyles::widthFactor(windowWidth), QFont::Bold, theme.primary));
  AppTextStyles::apply(m_instruction, AppTextStyles::text(18 * AppTextStyles::widthFactor(windowWidth), QFont::Normal,
                                                          AppTheme::getTextColor(false)));
  m_number->setFont(AppTextStyles::text(16 * scale).font);
  // The found user's icon and texts: white in the light theme, black in the dark.
  const QColor onFound = theme.dark ? QColor(Qt::black) : QColor(Qt::white);
  m_foundIcon->setColor(onFound);
  AppTextStyles::apply(m_foundTitle, AppTextStyles::text(13 * scale, QFont::Normal, onFound));
  AppTextStyles::apply(m_foundNameText, AppTextStyles::text(16 * scale, QFont::Bold, onFound));
  m_found->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(kDialogAccent.name()));
  // An alpha of 51 out of 255 is a fifth, so the dark card shows through the fill.
  const QString fill = theme.dark ? QStringLiteral("rgba(123, 31, 162, 51)") : QStringLiteral("#F3E5F5");
  const QString border = theme.dark ? QStringLiteral("#9C27B0") : QStringLiteral("#AB47BC");
  const QString text = theme.dark ? QStringLiteral("#E1BEE7") : QStringLiteral("#7B1FA2");
  // The selector below finds the notice by this name, so the two must match. Without a selector
  // the border would be drawn round the icon and the text inside as well.
  m_notice->setObjectName(QStringLiteral("notFoundNotice"));
  m_notice->setStyleSheet(
      QStringLiteral("#notFoundNotice { background: %1; border: 1px solid %2; border-radius: 8px; }")
          .arg(fill, border));
  AppTextStyles::apply(m_noticeText, AppTextStyles::text(14 * scale, QFont::Normal, QColor(text)));
  m_start->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 8px; "
                                        "padding: 8px 16px; } QPushButton:disabled { background: #BDBDBD; }")
                             .arg(theme.primary.name()));
  m_cancel->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; "
                                         "padding: 8px 16px; }")
                              .arg(theme.primary.name()));
  // Measured only after the fonts are applied above; earlier, the heights would be those of the
  // old fonts. Lines of 16 and 20 make the box at least 16 + 20 + 24 = 60 high.
  m_foundTitle->setMinimumHeight(QFontMetrics(m_foundTitle->font()).height());
  m_foundNameText->setMinimumHeight(QFontMetrics(m_foundNameText->font()).height());
  m_found->setMinimumHeight(m_foundTitle->minimumHeight() + m_foundNameText->minimumHeight() + 24);
}
