#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QWidget>

#include "widgets/bottom_sheet.h"

class Navigator;
class QAbstractButton;

// Where an attachment comes from, in the sheet's order.
enum class AttachmentSource { Document, Camera, Gallery };

// The attachment sheet: a panel at the bottom of the conversation, with
// rounded top corners and a drag handle, offering Document, Camera and
// Gallery. It fills the navigator's dialog layer; a press beside the panel
// (or Esc) closes it without a choice.
class AttachmentSheet : public BottomSheet {
  Q_OBJECT
 public:
  explicit AttachmentSheet(QWidget* parent = nullptr);

  // Shows the sheet above `navigator`'s pages; the option tapped, or nothing
  // when it was closed otherwise.
  static QCoro::Task<std::optional<AttachmentSource>> choose(Navigator* navigator);

  QAbstractButton* optionButton(AttachmentSource source) const;

 private:
  // One circular option: the icon in white on `colour`, the label below it.
  QAbstractButton* buildAttachmentOption(const QColor& colour, const QString& icon, const QString& label,
                                         AttachmentSource source);
  void closeWith(std::optional<AttachmentSource> source);

  QList<QAbstractButton*> m_options;
};
