/*
 * Maps notice kinds to fixed opaque colours, written as 0xAARRGGBB.
 */
#include "look/notice_kind.h"

QColor noticeColour(NoticeKind kind) {
  // Without a default label, the compiler can warn about a kind left out.
  switch (kind) {
    case NoticeKind::Failure: return QColor::fromRgba(0xFFE16B6B);
    case NoticeKind::Success: return QColor::fromRgba(0xFF34B7F1);
    case NoticeKind::Information: return QColor::fromRgba(0xFF2196F3);
    case NoticeKind::Confirmation: return QColor::fromRgba(0xFF4CAF50);
    case NoticeKind::Warning: return QColor::fromRgba(0xFFFF9800);
    case NoticeKind::Themed: break;
  }
  return {};
}
