#include "chat/attachments/attachment_sheet.h"

#include <algorithm>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "navigation/navigator.h"

namespace {

constexpr int kPanelHeight = 170;
constexpr double kOptionRadius = 26;
// The room between the circle's top and the label's, and the option's size at
// font scale 1.0; a label of a larger font scale asks for more.
constexpr int kAttachmentLabelTop = int(kOptionRadius * 2) + 8;
constexpr int kAttachmentOptionWidth = 84;
constexpr int kAttachmentOptionHeight = int(kOptionRadius * 2) + 28;

// A coloured circle with a white icon above a one-line label that shrinks to fit.
class AttachmentOption : public QAbstractButton {
 public:
  AttachmentOption(const QColor& colour, const QString& icon, const QString& label, QWidget* parent)
      : QAbstractButton(parent), m_colour(colour), m_icon(icon) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label);
  }

  // As wide as the label at the font scale where the row has the room, and
  // as high as the circle and the label's line.
  QSize sizeHint() const override {
    const QFontMetrics metrics(labelFont());
    return {std::max(kAttachmentOptionWidth, metrics.horizontalAdvance(text()) + 4),
            std::max(kAttachmentOptionHeight, kAttachmentLabelTop + metrics.height())};
  }
  // Narrower than its label only where the row has no more room: the label then shrinks.
  QSize minimumSizeHint() const override { return {kAttachmentOptionWidth, sizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, kOptionRadius + 2);
    QColor fill = m_colour;
    if (isDown()) fill = fill.darker(115);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(centre, kOptionRadius, kOptionRadius);
    const QRectF iconBox(centre.x() - kOptionRadius, centre.y() - kOptionRadius, kOptionRadius * 2, kOptionRadius * 2);
    AppIcon::paint(painter, iconBox, m_icon, Qt::white, 26);

    // Scaled down, never up, to fit the label in one line.
    QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const double available = width() - 4;
    const double needed = metrics.horizontalAdvance(text());
    if (needed > available && needed > 0) font.setPixelSize(qMax(1, int(font.pixelSize() * available / needed)));
    painter.setFont(font);
    painter.setPen(AppTheme::current().bodyText);
    const QRectF labelBox(0, kAttachmentLabelTop, width(), height() - kAttachmentLabelTop);
    painter.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text());
  }

 private:
  static QFont labelFont() { return AppTextStyles::text(13).font; }

  QColor m_colour;
  QString m_icon;
};

}  // namespace

AttachmentSheet::AttachmentSheet(QWidget* parent)
    : BottomSheet(kPanelHeight, AppTheme::lightTheme().surface, QColor::fromRgba(0xFF212121), parent) {
  setObjectName(QStringLiteral("attachmentSheet"));
  auto* row = new QHBoxLayout(panel());
  row->setContentsMargins(16, 36, 16, 24);
  row->setSpacing(0);
  row->addStretch(1);
  const QList<QAbstractButton*> options = {
      buildAttachmentOption(QColor::fromRgba(0xFF7F66FF), QStringLiteral("insert_drive_file"),
                            QStringLiteral("Document"), AttachmentSource::Document),
      buildAttachmentOption(QColor::fromRgba(0xFFFE2E74), QStringLiteral("camera_alt"), QStringLiteral("Camera"),
                            AttachmentSource::Camera),
      buildAttachmentOption(QColor::fromRgba(0xFFC861F9), QStringLiteral("photo_library"), QStringLiteral("Gallery"),
                            AttachmentSource::Gallery),
  };
  for (QAbstractButton* option : options) {
    row->addWidget(option);
    row->addStretch(1);
  }
}

QAbstractButton* AttachmentSheet::buildAttachmentOption(const QColor& colour, const QString& icon, const QString& label,
                                                        AttachmentSource source) {
  auto* option = new AttachmentOption(colour, icon, label, panel());
  option->setObjectName(label);
  connect(option, &QAbstractButton::clicked, this, [this, source] { closeWith(source); });
  m_options.append(option);
  return option;
}

QCoro::Task<std::optional<AttachmentSource>> AttachmentSheet::choose(Navigator* navigator) {
  auto* sheet = new AttachmentSheet;
  Navigator::DialogOptions options;
  options.barrierDismissible = true;
  const QVariant result = co_await navigator->showDialog(sheet, options);
  if (!result.isValid()) co_return std::nullopt;
  co_return static_cast<AttachmentSource>(result.toInt());
}

QAbstractButton* AttachmentSheet::optionButton(AttachmentSource source) const {
  return m_options.value(static_cast<int>(source));
}

void AttachmentSheet::closeWith(std::optional<AttachmentSource> source) {
  BottomSheet::closeWith(source ? QVariant(static_cast<int>(*source)) : QVariant());
}
