/*
 * Pairs a notice's text with its colour so tests can compare both at once and build the expected
 * value by kind.
 */
#pragma once

#include <ostream>

#include <QColor>
#include <QString>

#include "look/notice_kind.h"

// A notice as the user saw it: its text on its colour.
struct Notice {
  QString text;
  QColor colour;
  bool operator==(const Notice&) const = default;
  // Lets gtest print a readable notice when a comparison fails. The colour prints as #rrggbb,
  // which leaves out its alpha.
  friend std::ostream& operator<<(std::ostream& out, const Notice& notice) {
    return out << notice.text.toStdString() << " (" << notice.colour.name().toStdString() << ")";
  }
};

inline Notice failure(const QString& text) { return {text, noticeColour(NoticeKind::Failure)}; }
inline Notice success(const QString& text) { return {text, noticeColour(NoticeKind::Success)}; }
inline Notice warning(const QString& text) { return {text, noticeColour(NoticeKind::Warning)}; }
