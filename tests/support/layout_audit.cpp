/*
 * Measures a live widget tree and turns each layout or accessibility problem into a finding.
 * auditLayout sends an Auditor down from the root: a shown widget passes through the text,
 * placement, scrolling and control checks, then its children are compared for overlaps before they
 * are visited in turn. The checks append to one shared vector, and describeWidget supplies the
 * name in each entry. auditPlainText is a separate, flat pass that looks for planted markup. Both
 * read the state as it stands, so the tree must be shown and laid out before the call.
 */
#include "support/layout_audit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Rounding of fractional font sizes and a pixel of anti-aliasing are no cut.
constexpr int kAuditSlack = 1;
// The rows of a list whose names are looked at: the first screenful is enough.
constexpr int kAuditedRows = 30;

QString auditExcerpt(const QString& text) {
  QString line = text;
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // Exactly 40 characters pass unchanged; 41 or more become 39 and an ellipsis, so the result
  // never exceeds 40.
  return line.size() > 40 ? line.left(39) + QChar(0x2026) : line;
}

QString auditClassAndName(const QWidget* widget) {
  QString name = QString::fromLatin1(widget->metaObject()->className());
  if (!widget->objectName().isEmpty()) name += QLatin1Char('#') + widget->objectName();
  return name;
}

QString auditShownText(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  return {};
}

// isVisible() is also false when an ancestor is hidden, and a size counts as empty when either
// side is zero.
bool auditIsShown(const QWidget* widget) { return widget->isVisible() && !widget->size().isEmpty(); }

// Inside the scrolled area of a list or page, where children move past the edges by design.
bool auditInsideScrollArea(const QWidget* widget) {
  // Climbs until a step lands on the viewport of a scroll area. A scroll bar is a child of the
  // area but not of its viewport, so it doesn't count as inside.
  for (const QWidget* at = widget; at && !at->isWindow(); at = at->parentWidget()) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(at->parentWidget());
    if (area && at == area->viewport()) return true;
  }
  return false;
}

bool auditManagedBy(const QLayout* layout, const QWidget* widget) {
  if (!layout) return false;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == widget) return true;
    // Widgets in a nested layout are still children of the same parent widget, so without this
    // descent they would pass for overlays.
    if (item->layout() && auditManagedBy(item->layout(), widget)) return true;
  }
  return false;
}

QString auditSize(QSize size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

// One run over one tree. It holds nothing but the reference to the caller's vector, which must
// outlive it.
class Auditor {
 public:
  explicit Auditor(std::vector<LayoutFinding>& findings) : m_findings(findings) {}

  void walk(const QWidget* widget) {
    // Leaves out the whole subtree, so the pages behind the current tab are not audited.
    if (!auditIsShown(widget)) return;
    checkText(widget);
    checkPlacement(widget);
    checkScrolling(widget);
    checkControl(widget);
    const QList<QWidget*> children = widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    checkOverlaps(widget, children);
    // Dialogs and popup menus with a parent are windows of their own; to audit one, pass it as the
    // root.
    for (const QWidget* child : children)
      if (!child->isWindow()) walk(child);
  }

 private:
  void add(const QString& rule, const QWidget* widget, const QString& detail) {
    m_findings.push_back({rule, describeWidget(widget), detail});
  }

  void checkText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) checkLabel(label);
    // Buttons of the application's own paint their text where and how they
    // like; Qt's buttons lay it out in their contents.
    if (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget) ||
        qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
      checkButton(static_cast<const QAbstractButton*>(widget));
  }

  void checkLabel(const QLabel* label) {
    if (label->text().isEmpty()) return;
    // contentsRect() already leaves out the frame, but a label's margin() is kept apart from it
    // and has to be taken off by hand.
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    // Such text can't be measured with plain font metrics. The full width goes in and the full
    // height is compared, so margins count on both sides: needing 21 in a height of 20 passes, 22
    // is reported.
    if (label->wordWrap() || Qt::mightBeRichText(label->text()) || label->textFormat() == Qt::RichText) {
      // Wrapped or rich text: its height at this width is what Qt lays out.
      const int needed = label->heightForWidth(label->width());
      if (needed > label->height() + kAuditSlack)
        add(kCutText, label, QStringLiteral("needs %1 high, has %2").arg(needed).arg(label->height()));
      return;
    }
    // The huge rectangle keeps the measurement from being bounded by the label; explicit line
    // breaks still add to the height.
    const QSize needed =
        label->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, label->text()).size();
    if (needed.width() > room.width() + kAuditSlack || needed.height() > room.height() + kAuditSlack)
      add(kCutText, label, QStringLiteral("needs %1, has %2").arg(auditSize(needed), auditSize(room.size())));
  }

  void checkButton(const QAbstractButton* button) {
    QString text = button->text();
    // The mnemonic marker is not drawn, so it must not add to the width.
    text.remove(QLatin1Char('&'));
    if (text.isEmpty()) return;
    if (const auto* tool = qobject_cast<const QToolButton*>(button);
        tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
      return;
    const int textWidth = button->fontMetrics().horizontalAdvance(text);
    // An icon 16 wide takes 20 from the room for the text.
    const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    int room = button->contentsRect().width();
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
      // How much of a push button its border and padding use up is the style's decision, so the
      // style is asked with an option filled in like the real button. Tool buttons keep the plain
      // contents width set above.
      QStyleOptionButton option;
      option.initFrom(push);
      option.text = push->text();
      option.icon = push->icon();
      option.iconSize = push->iconSize();
      if (push->isFlat()) option.features |= QStyleOptionButton::Flat;
      room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
    } else if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
      // The size hint covers the indicator, its spacing and the text together, so it is compared
      // with the whole width instead of the contents.
      if (button->sizeHint().width() > button->width() + kAuditSlack)
        add(kCutText, button,
            QStringLiteral("needs %1 wide, has %2").arg(button->sizeHint().width()).arg(button->width()));
      return;
    }
    if (textWidth + iconWidth > room + kAuditSlack)
      add(kCutText, button, QStringLiteral("needs %1 wide, has %2").arg(textWidth + iconWidth).arg(room));
  }

  void checkPlacement(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    // A window's geometry is in screen coordinates and can't be compared with its parent's
    // rectangle.
    if (widget->isWindow() || !parent || auditInsideScrollArea(widget)) return;
    // A scroll area's own bars and viewport stand where it puts them.
    if (qobject_cast<const QAbstractScrollArea*>(parent)) return;
    // Geometry is relative to the parent, whose own rectangle starts at 0,0. In a parent 100 wide,
    // a child at x 90 may be 11 wide; at 12 it is reported.
    const QRect room = parent->rect().adjusted(-kAuditSlack, -kAuditSlack, kAuditSlack, kAuditSlack);
    if (!room.contains(widget->geometry()))
      add(kOutsideParent, widget,
          QStringLiteral("at %1,%2 %3 in %4")
              .arg(widget->x())
              .arg(widget->y())
              .arg(auditSize(widget->size()), auditSize(parent->size())));
  }

  // A view that scrolls by whole items counts them: one is already too many.
  static int scrollSlack(const QAbstractScrollArea* area) {
    // With a slack of 0 a maximum of 1 is reported, while a view that scrolls by pixels is allowed
    // 1. checkScrolling also picks the unit in its message from this value.
    const auto* view = qobject_cast<const QAbstractItemView*>(area);
    return view && view->horizontalScrollMode() == QAbstractItemView::ScrollPerItem ? 0 : kAuditSlack;
  }

  void checkScrolling(const QWidget* widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
    // Text editors are scroll areas too, but sideways scrolling is judged just for item views and
    // QScrollArea.
    if (!area || !(qobject_cast<const QAbstractItemView*>(area) || qobject_cast<const QScrollArea*>(area))) return;
    const QScrollBar* bar = area->horizontalScrollBar();
    // A range can exist while the bar is switched off by policy; the content is then cut with no
    // visible hint, hence the second test on the maximum.
    if (bar->isVisible())
      add(kHorizontalScroll, widget, QStringLiteral("a horizontal scroll bar is shown"));
    else if (bar->maximum() > scrollSlack(area))
      add(kHorizontalScroll, widget,
          QStringLiteral("%1 %2 wider than the view, no bar")
              .arg(bar->maximum())
              .arg(scrollSlack(area) ? QStringLiteral("px") : QStringLiteral("items")));
  }

  static bool isControl(const QWidget* widget) {
    // Must come first: a scroll bar is also a QAbstractSlider and would be accepted below.
    if (qobject_cast<const QScrollBar*>(widget)) return false;
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
        qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
        qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QAbstractItemView*>(widget))
      return true;
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget)) return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) return !edit->isReadOnly();
    return false;
  }

  void checkControl(const QWidget* widget) {
    // Stands before the isControl() test, which a menu does not pass.
    if (const auto* menu = qobject_cast<const QMenu*>(widget)) checkMenu(menu);
    if (!isControl(widget)) return;
    // The clear button Qt puts into a line edit: Qt's own, cleared from the keyboard by deleting the text.
    if (widget->inherits("QLineEditIconButton")) return;
    // The line edit inside a combo box or a spin box is the box's own.
    if (qobject_cast<const QLineEdit*>(widget) && (qobject_cast<const QComboBox*>(widget->parentWidget()) ||
                                                   qobject_cast<const QAbstractSpinBox*>(widget->parentWidget())))
      return;
    // The query takes a non-const object, though nothing is changed here. Qt keeps the interface
    // in its own cache, so it must not be deleted.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
    // Asking the interface instead of accessibleName() lets a button's own text or a buddy label
    // count as the name.
    if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
      add(kNoAccessibleName, widget, QStringLiteral("a control without a name"));
    // Tab focus is one bit of the policy: StrongFocus contains it, while ClickFocus does not and
    // is reported as 2. Disabled controls can't take focus, so they are passed over.
    if (!(widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled())
      add(kNotReachable, widget, QStringLiteral("focus policy %1").arg(int(widget->focusPolicy())));
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) checkRows(view);
  }

  void checkRows(const QAbstractItemView* view) {
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    // A model of 200 rows is read up to row 29. Rows are counted below the view's root index,
    // which need not be the top of the model.
    const int rows = std::min(model->rowCount(view->rootIndex()), kAuditedRows);
    for (int row = 0; row < rows; ++row) {
      const QModelIndex index = model->index(row, 0, view->rootIndex());
      QString name = index.data(Qt::AccessibleTextRole).toString();
      if (name.isEmpty()) name = index.data(Qt::DisplayRole).toString();
      if (name.trimmed().isEmpty()) {
        add(kNoAccessibleName, view, QStringLiteral("row %1 has no name").arg(row));
        // One finding per view is enough; a model that names no row would otherwise fill the list.
        return;
      }
    }
  }

  void checkMenu(const QMenu* menu) {
    for (const QAction* action : menu->actions())
      if (action->isVisible() && !action->isSeparator() && action->text().remove(QLatin1Char('&')).trimmed().isEmpty())
        add(kNoAccessibleName, menu, QStringLiteral("a menu entry without a name"));
  }

  void checkOverlaps(const QWidget* parent, const QList<QWidget*>& children) {
    const QLayout* layout = parent->layout();
    // Without a layout there is no promise that siblings keep apart.
    if (!layout) return;
    std::vector<const QWidget*> placed;
    for (const QWidget* child : children)
      if (!child->isWindow() && auditIsShown(child) && auditManagedBy(layout, child)) placed.push_back(child);
    for (size_t i = 0; i < placed.size(); ++i) {
      // Starting after i judges each pair once and never a widget against itself.
      for (size_t j = i + 1; j < placed.size(); ++j) {
        const QRect common = placed[i]->geometry().intersected(placed[j]->geometry());
        // Both sides must exceed the slack: a shared strip 1 by 40 is ignored, an area 2 by 2 is
        // reported.
        if (common.width() > kAuditSlack && common.height() > kAuditSlack)
          add(kOverlap, placed[i],
              QStringLiteral("%1 over %2").arg(auditSize(common.size()), describeWidget(placed[j])));
      }
    }
  }

  std::vector<LayoutFinding>& m_findings;
};

// AutoText leaves the choice to Qt, so the same guess Qt makes from the text decides; PlainText
// gives false whatever the text holds.
bool auditReadsRichText(Qt::TextFormat format, const QString& text) {
  return format == Qt::RichText || format == Qt::MarkdownText || (format == Qt::AutoText && Qt::mightBeRichText(text));
}

}  // namespace

QString describeWidget(const QWidget* widget) {
  QString description = auditClassAndName(widget);
  const QString text = auditShownText(widget);
  if (!text.isEmpty())
    description += QStringLiteral(" '") + auditExcerpt(text) + QLatin1Char('\'');
  else if (!widget->accessibleName().isEmpty())
    description += QStringLiteral(" [") + auditExcerpt(widget->accessibleName()) + QLatin1Char(']');
  // The nearest ancestors that say where the widget is: a class of the
  // application's own or a named widget.
  int named = 0;
  // Ancestors skipped below don't use up the limit of two. A button "Save" in an unnamed QWidget
  // inside a SettingsPage reads "QPushButton 'Save' in SettingsPage".
  for (const QWidget* at = widget->parentWidget(); at && named < 2; at = at->parentWidget()) {
    const QString className = QString::fromLatin1(at->metaObject()->className());
    if (at->objectName().isEmpty() && className.startsWith(QLatin1Char('Q'))) continue;
    description += QStringLiteral(" in ") + auditClassAndName(at);
    ++named;
  }
  return description;
}

// A root that is not shown gives an empty list, the same as a tree without problems, so show it
// first.
std::vector<LayoutFinding> auditLayout(const QWidget* root) {
  std::vector<LayoutFinding> findings;
  Auditor(findings).walk(root);
  return findings;
}

std::vector<LayoutFinding> auditPlainText(const QWidget* root, const QStringList& markers) {
  std::vector<LayoutFinding> findings;
  // One marker is enough, and an empty marker list matches nothing.
  const auto planted = [&](const QString& text) {
    return std::any_of(markers.begin(), markers.end(), [&](const QString& marker) { return text.contains(marker); });
  };
  // findChildren() leaves out the root itself. It searches at every depth and, unlike the walk
  // above, goes on into child windows.
  QList<const QWidget*> widgets{root};
  for (const QWidget* child : root->findChildren<QWidget*>()) widgets.append(child);
  for (const QWidget* widget : widgets) {
    if (!widget->isVisible()) continue;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      if (planted(label->text()) && auditReadsRichText(label->textFormat(), label->text()))
        findings.push_back(
            {kRichOutsideText, describeWidget(label), QStringLiteral("format %1").arg(int(label->textFormat()))});
    }
  }
  return findings;
}
