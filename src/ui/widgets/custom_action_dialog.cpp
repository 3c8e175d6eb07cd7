/*
 * Lays out a question card with a title row, a wrapping message and two buttons, and fits it to
 * the width of its window. refresh() is where the sizes meet: it sets m_scale, gives the labels
 * and buttons their fonts, then re-centres the card from sizeHint(), while paintEvent() reads the
 * same m_scale for its corners. It is handed to AppearanceWatch and also runs when a title icon is
 * set. Cancel leads to dismiss(), whereas the confirm button only runs the stored callback.
 */
#include "widgets/custom_action_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "look/notice_kind.h"
#include "navigation/navigator.h"
#include "widgets/eliding_label.h"
#include "widgets/plain_label.h"
#include "widgets/shown_text.h"
#include "widgets/text_button.h"

namespace {

constexpr int kMinimumWidth = 280;
constexpr int kMaximumWidth = 560;
constexpr int kActionWindowInset = 40;  // least distance from the window's left and right edges

void colourText(QPushButton* button, const QColor& colour) {
  button->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

}  // namespace

CustomActionDialog::CustomActionDialog(const QString& title, const QString& message, const QString& confirmText,
                                       ConfirmAction onConfirm, QWidget* parent)
    : QWidget(parent),
      m_titleIcon(new AppIcon(QString())),
      m_title(new ElidingLabel(title)),
      m_message(new PlainLabel(shown_text::bounded(message))),
      m_cancel(new TextButton(QStringLiteral("Cancel"))),
      m_confirm(new TextButton(confirmText)),
      m_onConfirm(std::move(onConfirm)) {
  m_message->setWordWrap(true);
  colourText(m_cancel, QColor::fromRgba(0xFF25D366));
  // The confirming action destroys something: it wears the failure red.
  colourText(m_confirm, noticeColour(NoticeKind::Failure));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* texts = new QVBoxLayout;
  texts->setContentsMargins(24, 24, 24, 24);
  texts->setSpacing(20);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  m_titleIcon->hide();
  titleRow->addWidget(m_titleIcon);
  titleRow->addWidget(m_title, 1);
  texts->addLayout(titleRow);
  texts->addWidget(m_message);
  column->addLayout(texts);
  auto* actions = new QHBoxLayout;
  actions->setContentsMargins(8, 0, 8, 8);
  actions->setSpacing(8);
  actions->addStretch(1);
  actions->addWidget(m_cancel);
  actions->addWidget(m_confirm);
  column->addLayout(actions);

  // Enter answers the question with its action.
  m_confirm->setDefault(true);
  connect(m_cancel, &QPushButton::clicked, this, &CustomActionDialog::dismiss);
  connect(m_confirm, &QPushButton::clicked, this, [this] {
    // Calling an empty std::function would throw, so a dialog built without an action ignores the
    // click.
    if (m_onConfirm) m_onConfirm(this);
  });
  AppearanceWatch::attach(this, [this] { refresh(); });
}

// A window 450 wide gives 1.2; one 300 wide gives 0.8, raised to 0.85, and one 600 wide gives 1.6,
// cut to 1.3.
double CustomActionDialog::sizeScale(int windowWidth) { return std::clamp(windowWidth / 375.0, 0.85, 1.3); }

void CustomActionDialog::dismiss() {
  if (Navigator* navigator = Navigator::of(this)) navigator->remove(this);
}

void CustomActionDialog::setTitleIcon(const QString& symbol, const QColor& colour) {
  m_titleIcon->setSymbol(symbol);
  m_titleIcon->setColor(colour);
  m_titleIcon->show();
  m_titleColour = colour;
  refresh();
}

void CustomActionDialog::refresh() {
  m_scale = sizeScale(window()->width());
  // The colour stays invalid until setTitleIcon() stores one, so it doubles as the mark of a title
  // with an icon.
  if (m_titleColour.isValid())
    AppTextStyles::apply(m_title, AppTextStyles::text(18 * m_scale, QFont::Bold, m_titleColour));
  else
    AppTextStyles::apply(m_title, AppTextStyles::text(18 * m_scale, QFont::DemiBold, AppTheme::getTextColor(true)));
  m_titleIcon->setIconSize(24 * m_scale);
  AppTextStyles::apply(m_message, AppTextStyles::text(13 * m_scale, QFont::Normal, AppTheme::getTextColor(false)));
  m_cancel->setFont(AppTextStyles::text(13 * m_scale, QFont::Medium).font);
  m_confirm->setFont(AppTextStyles::text(13 * m_scale, QFont::DemiBold).font);
  updateGeometry();
  update();
  // The overlay centres its content only when it is resized itself.
  if (QWidget* overlay = parentWidget(); overlay && overlay != window()) {
    // Measured only now because sizeHint() depends on the fonts set above; a hint larger than the
    // overlay is cut to it.
    QRect box(QPoint(0, 0), sizeHint().boundedTo(overlay->size()));
    box.moveCenter(overlay->rect().center());
    setGeometry(box);
  }
}

QSize CustomActionDialog::sizeHint() const {
  // isHidden() tells whether the icon itself was hidden, so a set icon is counted even before the
  // dialog is on screen; the 8 is the row's spacing.
  const int titleWidth =
      m_title->sizeHint().width() + (!m_titleIcon->isHidden() ? m_titleIcon->sizeHint().width() + 8 : 0);
  // The widest of title, unwrapped message and button pair, plus 48 for the 24 margins on both
  // sides.
  const int natural =
      std::max({titleWidth, m_message->fontMetrics().boundingRect(QRect(), 0, m_message->text()).width(),
                m_cancel->sizeHint().width() + m_confirm->sizeHint().width() + 8}) +
      48;
  // A window 375 wide allows 295; one 300 wide would allow 220, and the outer max lifts that to
  // 280 because std::clamp needs an upper bound not below the lower.
  const int widest = std::max(kMinimumWidth, std::min(kMaximumWidth, window()->width() - 2 * kActionWindowInset));
  const int width = std::clamp(natural, kMinimumWidth, widest);
  return {width, layout()->heightForWidth(width)};
}

void CustomActionDialog::paintEvent(QPaintEvent*) {
  const ThemeData theme = AppTheme::current();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  const double radius = 12 * m_scale;
  card.addRoundedRect(QRectF(rect()), radius, radius);
  painter.fillPath(card, theme.dark ? QColor::fromRgba(0xFF2D2D2D) : theme.surface);
}
