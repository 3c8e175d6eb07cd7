#include "home/switch_account_dialog.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/notice_kind.h"
#include "widgets/cors_image.h"
#include "widgets/eliding_label.h"

namespace {

constexpr int kDialogMargin = 24;
constexpr int kLogoSide = 48;
// The room the dialog leaves between itself and the window's edges.
constexpr int kSwitchWindowInsetX = 16;
constexpr int kSwitchWindowInsetY = 24;

// A tappable card as tall as what it holds: a push button's own size would
// clip the logo and the two lines of text laid out inside it.
class AccountCard : public QPushButton {
 public:
  using QPushButton::QPushButton;
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QPushButton::sizeHint(); }
  QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QPushButton::minimumSizeHint(); }
};

// As high as the cards it holds, so the dialog is as high as its rows; the
// dialog's layout may give it less, down to nothing, and then the cards scroll.
// (A plain scroll area asks for at most 24 lines of text, whatever it holds.)
class AccountListScroll : public QScrollArea {
 public:
  QSize sizeHint() const override {
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    return content + QSize(2 * frameWidth(), 2 * frameWidth());
  }
  QSize minimumSizeHint() const override { return {sizeHint().width(), 0}; }
};

}  // namespace

SwitchAccountDialog::SwitchAccountDialog(QList<SavedAccountModel> accounts, QSize window, QWidget* parent)
    : RoundedDialog(16, parent),
      m_accounts(std::move(accounts)),
      m_title(new ElidingLabel(QStringLiteral("Switch Account"))),
      m_close(new QToolButton),
      m_list(new QWidget),
      m_scroll(new AccountListScroll),
      m_settings(new QPushButton(QStringLiteral("Settings"))) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kDialogMargin, 20, kDialogMargin, 16);
  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(m_title, 1);
  m_close->setIcon(AppIcon::icon(QStringLiteral("close"), noticeColour(NoticeKind::Failure), 18));
  m_close->setAccessibleName(QStringLiteral("Close"));
  m_close->setCursor(Qt::PointingHandCursor);
  m_close->setFixedSize(32, 32);
  // The close button's round ground: its red, faint.
  QColor closeTint = noticeColour(NoticeKind::Failure);
  closeTint.setAlpha(38);
  m_close->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 16px; }")
                             .arg(closeTint.name(QColor::HexArgb)));
  titleRow->addWidget(m_close);
  column->addLayout(titleRow);
  column->addSpacing(12);

  auto* cards = new QVBoxLayout(m_list);
  cards->setContentsMargins(0, 0, 0, 0);
  cards->setSpacing(8);
  for (qsizetype index = 0; index < m_accounts.size(); ++index) {
    const SavedAccountModel& account = m_accounts[index];
    auto* card = new AccountCard;
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    card->setCursor(Qt::PointingHandCursor);
    card->setObjectName(QStringLiteral("accountCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    if (account.logoUrl && !account.logoUrl->isEmpty()) {
      auto* square = new QWidget;
      square->setObjectName(QStringLiteral("logoSquare"));
      // The logo fits inside its 48 × 48 light grey square.
      square->setFixedSize(kLogoSide, kLogoSide);
      square->setStyleSheet(QStringLiteral("#logoSquare { background: #F5F5F5; border-radius: 8px; }"));
      new CORSImage(*account.logoUrl, kLogoSide, kLogoSide, square);
      row->addWidget(square, 0, Qt::AlignVCenter);
    }
    auto* texts = new QVBoxLayout;
    auto* name = new ElidingLabel(account.appName.value_or(QStringLiteral("Unknown")));
    name->setObjectName(QStringLiteral("appName"));
    name->setFont(AppTextStyles::text(16, QFont::Bold).font);
    name->setMinimumHeight(QFontMetrics(name->font()).height());
    auto* nickname = new ElidingLabel(account.nickname.value_or(QString()));
    nickname->setObjectName(QStringLiteral("nickname"));
    nickname->setFont(AppTextStyles::text(15).font);
    nickname->setMinimumHeight(QFontMetrics(nickname->font()).height());
    texts->addWidget(name);
    texts->addWidget(nickname);
    // The card paints no text of its own: its labels name it.
    card->setAccessibleName(nickname->fullText().isEmpty()
                                ? name->fullText()
                                : name->fullText() + QStringLiteral(", ") + nickname->fullText());
    texts->setSpacing(2);
    row->setSpacing(12);
    row->addLayout(texts, 1);
    cards->addWidget(card);
    m_cards.append(card);
    connect(card, &QPushButton::clicked, this, [this, index] {
      const SavedAccountModel chosen = m_accounts[index];
      closeWith({});
      emit accountChosen(chosen);
    });
  }
  m_scroll->setObjectName(QStringLiteral("accountScroll"));
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_scroll->setWidgetResizable(true);
  // Never shorter than its cards ask for: what does not fit scrolls.
  m_list->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  m_scroll->setWidget(m_list);
  // Drawn on the dialog's own rounded card.
  m_scroll->viewport()->setAutoFillBackground(false);
  m_list->setAutoFillBackground(false);
  column->addWidget(m_scroll, 1);
  column->addSpacing(16);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  m_settings->setCursor(Qt::PointingHandCursor);
  m_settings->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; "
                                           "border-radius: 8px; padding: 8px 16px; }")
                                .arg(AppTheme::blue().name()));
  actions->addWidget(m_settings);
  column->addLayout(actions);

  connect(m_close, &QToolButton::clicked, this, [this] { closeWith({}); });
  connect(m_settings, &QPushButton::clicked, this, [this] {
    closeWith({});
    emit settingsRequested();
  });
  applyLayout(window);
}

QStringList SwitchAccountDialog::cardTexts() const {
  QStringList texts;
  for (const QPushButton* card : m_cards)
    texts.append(card->findChild<ElidingLabel*>(QStringLiteral("appName"))->fullText() + QLatin1Char('|') +
                 card->findChild<ElidingLabel*>(QStringLiteral("nickname"))->fullText());
  return texts;
}

void SwitchAccountDialog::applyLayout(QSize window) {
  const int windowWidth = window.width();
  const ThemeData theme = AppTheme::current();
  AppTextStyles::apply(m_title, AppTextStyles::text(20, QFont::DemiBold, AppTheme::getTextColor()));
  // Beside its label, which grows with the font scale.
  AppIcon::showOn(m_settings, QStringLiteral("settings"), Qt::white, 18, windowWidth);
  const QString border = theme.dark ? QStringLiteral("#424242") : QStringLiteral("#E0E0E0");
  for (QPushButton* card : m_cards)
    card->setStyleSheet(QStringLiteral("#accountCard { border: 1px solid %1; border-radius: 12px; background: "
                                       "transparent; text-align: left; }")
                            .arg(border));
  // 600 wide in a window wider than 600, else as wide as the window leaves the dialog.
  const int listWidth =
      windowWidth > 600 ? 600 : std::max(200, windowWidth - 2 * kSwitchWindowInsetX - 2 * kDialogMargin);
  m_list->setFixedWidth(listWidth);
  // The scroll bar, when the cards scroll, takes room beside them rather than from them.
  m_scroll->setFixedWidth(listWidth + m_scroll->verticalScrollBar()->sizeHint().width());
  setMaximumHeight(std::max(0, window.height() - 2 * kSwitchWindowInsetY));
  adjustSize();
}
