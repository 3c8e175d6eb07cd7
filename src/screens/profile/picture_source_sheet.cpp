#include "profile/picture_source_sheet.h"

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
constexpr int kOptionHeight = 56;
constexpr int kHandleSpace = 28;
}  // namespace

PictureSourceSheet::PictureSourceSheet(double widthFactor, QWidget* parent)
    : QWidget(parent), m_radius(16 * widthFactor), m_panel(new QWidget(this)) {
  setObjectName(QStringLiteral("pictureSourceSheet"));
  setAttribute(Qt::WA_TranslucentBackground);
  auto* column = new QVBoxLayout(m_panel);
  column->setContentsMargins(0, kHandleSpace, 0, 12);
  column->setSpacing(0);
  m_gallery =
      buildOption(QStringLiteral("photo_library"), QStringLiteral("Choose from Gallery"), PictureSource::Gallery);
  m_camera = buildOption(QStringLiteral("camera_alt"), QStringLiteral("Take a Photo"), PictureSource::Camera);
  column->addWidget(m_gallery);
  column->addWidget(m_camera);
}

QPushButton* PictureSourceSheet::buildOption(const QString& icon, const QString& label, PictureSource source) {
  const QColor text = AppTheme::getTextColor(true);
  auto* option = new QPushButton(AppIcon::icon(icon, text, 24), label, m_panel);
  option->setObjectName(label);
  option->setFlat(true);
  option->setCursor(Qt::PointingHandCursor);
  option->setFixedHeight(kOptionHeight);
  option->setIconSize({24, 24});
  option->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 16px; border: none; }"));
  AppTextStyles::apply(option, AppTextStyles::text(16, QFont::Normal, text));
  connect(option, &QPushButton::clicked, this, [this, source] { closeWith(source); });
  return option;
}

QCoro::Task<std::optional<PictureSource>> PictureSourceSheet::choose(Navigator* navigator, double widthFactor) {
  auto* sheet = new PictureSourceSheet(widthFactor);
  Navigator::DialogOptions options;
  options.barrierDismissible = true;
  const QVariant result = co_await navigator->showDialog(sheet, options);
  if (!result.isValid()) co_return std::nullopt;
  co_return static_cast<PictureSource>(result.toInt());
}

QPushButton* PictureSourceSheet::option(PictureSource source) const {
  return source == PictureSource::Gallery ? m_gallery : m_camera;
}

// As large as the dialog layer allows: the sheet lies along its bottom edge.
QSize PictureSourceSheet::sizeHint() const { return {QWIDGETSIZE_MAX / 2, QWIDGETSIZE_MAX / 2}; }

void PictureSourceSheet::resizeEvent(QResizeEvent*) {
  const int height = m_panel->sizeHint().height();
  m_panel->setGeometry(0, this->height() - height, width(), height);
}

void PictureSourceSheet::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = m_panel->geometry();
  QPainterPath shape;
  shape.addRoundedRect(panel.adjusted(0, 0, 0, m_radius), m_radius, m_radius);
  painter.setClipRect(panel);
  painter.fillPath(shape, AppTheme::current().dark ? QColor::fromRgba(0xFF212121) : QColor(Qt::white));
  painter.setPen(Qt::NoPen);
  painter.setBrush(AppTheme::grey());
  painter.drawRoundedRect(QRectF(panel.center().x() - 20, panel.top() + 12, 40, 4), 2, 2);
}

void PictureSourceSheet::mousePressEvent(QMouseEvent* event) {
  if (!m_panel->geometry().contains(event->position().toPoint())) closeWith(std::nullopt);
  event->accept();
}

void PictureSourceSheet::closeWith(std::optional<PictureSource> source) {
  Navigator* navigator = Navigator::of(this);
  if (!navigator) return;
  navigator->remove(this, source ? QVariant(static_cast<int>(*source)) : QVariant());
}
