/*
 * Builds the card shown while no link is reported, and the short notice shown once one is back.
 * The constructor picks light or dark colours, stacks badge, texts, ring and button in one column,
 * and passes the button's click on as a signal, so whoever opened the card decides what a retry
 * does. The size hint takes its width from the parent and its height from the layout, while
 * painting fills the rounded card behind the children. The notice shares only the symbol helper
 * with the card: it hands the snack bar a function that builds its content.
 */
#include "shell/no_connection_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/notice_kind.h"
#include "look/root_appearance.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"
#include "widgets/snack_bar.h"

using namespace std::chrono_literals;

namespace {

// The dialog speaks of a failure, in the failure notices' red.
const QColor kFailureRed = noticeColour(NoticeKind::Failure);
// Taken off both sides of the parent's width in sizeHint(): a parent 400 pixels wide gives a card
// of 400 - 2 * 24 = 352.
constexpr int kDialogWindowInset = 24;
constexpr int kDialogRadius = 20;

// A fixed-size symbol: dialogs and notices do not grow their icons with the text.
QLabel* symbol(const QString& name, const QColor& color, int size) {
  // Created without a parent; the layout it is added to gives it one, and with that an owner.
  auto* label = new PlainLabel;
  label->setPixmap(AppIcon::icon(name, color, size).pixmap(size, size));
  label->setFixedSize(size, size);
  return label;
}

// The wifi-off symbol in a pale red disc.
class OfflineBadge : public QWidget {
 public:
  OfflineBadge() {
    // The 48-pixel symbol centred in 80 leaves 16 pixels of disc on each side.
    setFixedSize(80, 80);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(symbol(QStringLiteral("wifi_off"), kFailureRed, 48), 0, Qt::AlignCenter);
  }

 protected:
  // Qt paints a parent before its children, so the disc lies beneath the symbol's label.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::withOpacity(kFailureRed, 0.1));
    painter.drawEllipse(rect());
  }
};

QLabel* centredText(const QString& text, double size, int weight, const QColor& color) {
  auto* label = new PlainLabel(text);
  label->setAlignment(Qt::AlignCenter);
  // A narrow window at a large font scale has no room for a line of it.
  label->setWordWrap(true);
  // The lambda copies size, weight and colour, so it stays valid after this function has returned.
  AppTextStyles::follow(label, [=](const QWidget*) { return AppTextStyles::text(size, weight, color); });
  return label;
}

}  // namespace

// The card's colour is derived from m_dark in the initialiser list, which works because m_dark is
// declared before m_card: members are initialised in declaration order. The theme is read only
// here, so a card already open keeps its colours when the theme changes.
NoConnectionDialog::NoConnectionDialog(QWidget* parent)
    : QWidget(parent),
      m_dark(RootAppearance::instance().isDark()),
      m_card(m_dark ? QColor::fromRgba(0xFF1E1E1E) : QColor(Qt::white)),
      m_retry(new QPushButton(QStringLiteral("Retry"))) {
  setObjectName(QStringLiteral("noConnectionDialog"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(0);
  column->addWidget(new OfflineBadge, 0, Qt::AlignHCenter);
  column->addSpacing(24);
  column->addWidget(centredText(QStringLiteral("No Internet Connection"), 18, QFont::Bold,
                                m_dark ? QColor(Qt::white) : QColor(Qt::black)));
  column->addSpacing(12);
  column->addWidget(centredText(QStringLiteral("Please check your network connection.\nWaiting to reconnect..."), 13,
                                QFont::Normal,
                                m_dark ? AppTheme::withOpacity(Qt::white, 0.7) : QColor::fromRgba(0xFF616161)));
  column->addSpacing(24);
  column->addWidget(new ProgressRing(kFailureRed, 3), 0, Qt::AlignHCenter);
  column->addSpacing(24);

  m_retry->setObjectName(QStringLiteral("retry"));
  m_retry->setIcon(AppIcon::icon(QStringLiteral("refresh"), Qt::white, 20));
  m_retry->setIconSize(QSize(20, 20));
  m_retry->setCursor(Qt::PointingHandCursor);
  // The selectors match the object name set above, so renaming the button would drop its style.
  // Hover and pressed use the same red with its brightness divided by 1.1 and 1.25. A content
  // height of 24 plus 12 of padding above and below makes the button at least 48 pixels high.
  m_retry->setStyleSheet(
      QStringLiteral("QPushButton#retry { background-color: %1; color: white; border: none; border-radius: 10px;"
                     " padding: 12px 16px; min-height: 24px; }\n"
                     "QPushButton#retry:hover { background-color: %2; }\n"
                     "QPushButton#retry:pressed { background-color: %3; }")
          .arg(kFailureRed.name(), kFailureRed.darker(110).name(), kFailureRed.darker(125).name()));
  AppTextStyles::follow(m_retry, [](const QWidget*) { return AppTextStyles::text(16, QFont::DemiBold, Qt::white); });
  connect(m_retry, &QPushButton::clicked, this, &NoConnectionDialog::retryRequested);
  // Added without an alignment, unlike the badge and the ring, so the button fills the column's
  // width.
  column->addWidget(m_retry);
}

QSize NoConnectionDialog::sizeHint() const {
  // The full-width button stretches the card across the window, less the inset.
  const int available = parentWidget() ? parentWidget()->width() : window()->width();
  // The minimum hint wins in a narrow window: with a 200-pixel parent the inset leaves 152, and a
  // content minimum of 180 would make the card 180 wide.
  const int width = qMax(minimumSizeHint().width(), available - 2 * kDialogWindowInset);
  return QSize(width, layout()->sizeHint().height());
}

void NoConnectionDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  // Only the rounded shape is filled; the corners outside it are left unpainted, so what lies
  // behind the card shows there.
  card.addRoundedRect(QRectF(rect()), kDialogRadius, kDialogRadius);
  painter.fillPath(card, m_card);
}

void showConnectionRestored(QWidget* context) {
  SnackBarNotice notice = SnackBarNotice::of(NoticeKind::Success);
  notice.duration = 3s;
  notice.margins = QMargins(16, 16, 16, 16);
  // Captures nothing, so it can run after this function has returned, and each run builds a new
  // widget.
  notice.content = [] {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("connectionRestored"));
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(symbol(QStringLiteral("check_circle"), Qt::white, 24), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new PlainLabel(QStringLiteral("Connection Restored"));
    AppTextStyles::apply(title, AppTextStyles::text(16, QFont::ExtraBold, Qt::white));
    auto* message = new PlainLabel(QStringLiteral("You are back online"));
    AppTextStyles::apply(message, AppTextStyles::text(14, QFont::Light, Qt::white));
    texts->addWidget(title);
    texts->addWidget(message);
    row->addLayout(texts, 1);
    return content;
  };
  showSnackBar(context, std::move(notice));
}
