#include "settings/device/share_options_sheet.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "navigation/navigator.h"

namespace {

constexpr int kPanelHeight = 150;
constexpr double kCornerRadius = 20;

QColor sheetColour() { return AppTheme::current().dark ? QColor::fromRgba(0xFF1F1F1F) : QColor(Qt::white); }

QPushButton* entry(const QString& icon, const QString& text) {
  auto* button = new QPushButton(AppIcon::icon(icon, AppTheme::blue(), 24), QStringLiteral("   ") + text);
  button->setIconSize(QSize(24, 24));
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 12px 8px; border: none; color: %1; }")
                            .arg(AppTheme::getTextColor(true).name(QColor::HexArgb)));
  button->setFont(AppTextStyles::text(16).font);
  return button;
}

}  // namespace

ShareOptionsSheet::ShareOptionsSheet(QWidget* parent)
    : QWidget(parent),
      m_panel(new QWidget(this)),
      m_screenshot(entry(QStringLiteral("image"), QStringLiteral("Share as Screenshot"))),
      m_text(entry(QStringLiteral("text_snippet"), QStringLiteral("Share as Text"))) {
  setObjectName(QStringLiteral("shareOptionsSheet"));
  auto* column = new QVBoxLayout(m_panel);
  column->setContentsMargins(16, 28, 16, 12);
  column->setSpacing(0);
  column->addWidget(m_screenshot);
  column->addWidget(m_text);
  connect(m_screenshot, &QPushButton::clicked, this, [this] { closeWith(Choice::Screenshot); });
  connect(m_text, &QPushButton::clicked, this, [this] { closeWith(Choice::Text); });
}

QCoro::Task<std::optional<ShareOptionsSheet::Choice>> ShareOptionsSheet::choose(Navigator* navigator) {
  auto* sheet = new ShareOptionsSheet;
  const Navigator::DialogOptions options;
  const QVariant result = co_await navigator->showDialog(sheet, options);
  if (!result.isValid()) co_return std::nullopt;
  co_return Choice(result.toInt());
}

QRect ShareOptionsSheet::panelRect() const { return m_panel->geometry(); }

// As large as the dialog layer allows: the panel lies along its bottom edge.
QSize ShareOptionsSheet::sizeHint() const { return {QWIDGETSIZE_MAX / 2, QWIDGETSIZE_MAX / 2}; }

void ShareOptionsSheet::resizeEvent(QResizeEvent*) {
  m_panel->setGeometry(0, height() - kPanelHeight, width(), kPanelHeight);
}

void ShareOptionsSheet::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = m_panel->geometry();
  QPainterPath shape;
  shape.addRoundedRect(panel.adjusted(0, 0, 0, kCornerRadius), kCornerRadius, kCornerRadius);
  painter.setClipRect(panel);
  painter.fillPath(shape, sheetColour());
  painter.setPen(Qt::NoPen);
  painter.setBrush(AppTheme::grey());
  painter.drawRoundedRect(QRectF(panel.center().x() - 20, panel.top() + 12, 40, 4), 2, 2);
}

void ShareOptionsSheet::mousePressEvent(QMouseEvent* event) {
  if (!m_panel->geometry().contains(event->position().toPoint())) closeWith(std::nullopt);
  event->accept();
}

void ShareOptionsSheet::closeWith(std::optional<Choice> choice) {
  if (Navigator* navigator = Navigator::of(this))
    navigator->remove(this, choice ? QVariant(static_cast<int>(*choice)) : QVariant());
}
