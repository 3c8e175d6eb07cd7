#pragma once

#include <vector>

#include <QString>
#include <QStringList>

class QWidget;

// What a look at a live widget tree found wrong with its layout.
struct LayoutFinding {
  QString rule;    // one of the kLayout… names below
  QString widget;  // the widget and its nearest named ancestors, with its text
  QString detail;  // sizes and what was expected
};

inline const QString kCutText = QStringLiteral("cut text");
inline const QString kOutsideParent = QStringLiteral("outside its parent");
inline const QString kHorizontalScroll = QStringLiteral("horizontal scroll");
inline const QString kOverlap = QStringLiteral("overlapping siblings");
inline const QString kNoAccessibleName = QStringLiteral("no accessible name");
inline const QString kNotReachable = QStringLiteral("not reachable by keyboard");
inline const QString kRichOutsideText = QStringLiteral("outside text as rich text");

// Every visible widget below `root` (the root included) checked for: a label
// or button whose text does not fit and is neither elided nor wrapped; a child
// outside its parent except inside a scroll area; a list or page that scrolls
// sideways; two siblings placed by one layout on top of each other (overlays
// place themselves, outside any layout); an interactive control, list row or
// menu entry without an accessible name, or one that Tab cannot reach.
std::vector<LayoutFinding> auditLayout(const QWidget* root);

// Every visible label and text view below `root` whose text holds one of
// `markers` (markup planted in outside text) and that would read it as rich text.
std::vector<LayoutFinding> auditPlainText(const QWidget* root, const QStringList& markers);

// "Class#name 'text' in Parent#name": how a finding names a widget.
QString describeWidget(const QWidget* widget);
