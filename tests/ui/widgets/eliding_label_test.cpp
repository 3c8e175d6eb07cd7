// The one-line label that cuts its text with an ellipsis: what it shows at a
// width, what it keeps and tells assistive tools, and the room it asks for.
#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "shown_window.h"
#include "widgets/eliding_label.h"
#include "widgets/shown_text.h"

namespace {

const QString kElidingEllipsis = QStringLiteral("…");

class ElidingLabelTest : public ShownWindowTest<> {
 protected:
  // A label of `text` shown alone in a box `width` wide and far taller than a line.
  ElidingLabel* shownAt(const QString& text, int width) {
    // The window owns the box and the box owns the label, so a test deletes neither. A second call
    // lays another box over the first.
    auto* box = new QWidget(&window);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new ElidingLabel(text);
    column->addWidget(label);
    // The width is set before the box is shown, so the layout gives the label its final width and
    // the text is already cut when this returns.
    box->setGeometry(0, 0, width, 200);
    box->show();
    return label;
  }
  // Measures in the label's present font, so the result changes after setFont.
  static int advance(const ElidingLabel* label, const QString& text) {
    return label->fontMetrics().horizontalAdvance(text);
  }
};

TEST_F(ElidingLabelTest, ShowsWhatFitsWithAnEllipsisAndComesBackWholeWhenThereIsRoom) {
  const struct {
    QString text;
    QString whole;  // as shown on one line
  } cases[] = {
      {QStringLiteral("Bartholomew Montgomery-Fitzgerald"), QStringLiteral("Bartholomew Montgomery-Fitzgerald")},
      {QStringLiteral("First line\nsecond line"), QStringLiteral("First line second line")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    ElidingLabel* label = shownAt(c.text, 60);
    EXPECT_TRUE(label->text().endsWith(kElidingEllipsis)) << label->text().toStdString();
    // The ellipsis counts towards the width: the cut text, mark included, must fit inside the
    // label.
    EXPECT_LE(advance(label, label->text()), label->contentsRect().width());
    // Cutting changes only what is shown. The full text keeps even the line break that the single
    // line shows as a space.
    EXPECT_EQ(label->fullText(), c.text);
    EXPECT_EQ(label->accessibleName(), c.text) << "assistive tools read the whole text";

    // The column has no margins, so the label gets the whole width: its text plus 20 spare pixels.
    label->parentWidget()->resize(advance(label, c.whole) + 20, 200);
    EXPECT_EQ(label->text(), c.whole);
    EXPECT_EQ(label->height(), label->sizeHint().height()) << "one line high, whatever the room";

    QFont larger = label->font();
    // The room was measured in the old font, so at 60 pixels the same text no longer fits. The
    // label has to cut again on a font change, without any resize.
    larger.setPixelSize(60);
    label->setFont(larger);
    EXPECT_TRUE(label->text().endsWith(kElidingEllipsis)) << "a larger font at the same width is cut again";
  }
}

TEST_F(ElidingLabelTest, AsksForTheWholeTextsRoomAndGivesWayToNothing) {
  ElidingLabel* label = shownAt(QStringLiteral("Verification Settings"), 50);
  ASSERT_TRUE(label->text().endsWith(kElidingEllipsis));
  // The hint is measured from the full text even while a cut one is shown. Otherwise a label once
  // cut would never ask for its room back.
  EXPECT_GE(label->sizeHint().width(), advance(label, QStringLiteral("Verification Settings")));
  // A minimum of 0 lets a layout squeeze the label to any width instead of widening the window.
  EXPECT_EQ(label->minimumSizeHint().width(), 0);

  // Set before the text changes, so that an overwritten tool tip would be noticed.
  label->setToolTip(QStringLiteral("Shown on hover"));
  label->setFullText(QStringLiteral("Privacy"));
  EXPECT_EQ(label->text(), QStringLiteral("Privacy"));
  EXPECT_EQ(label->accessibleName(), QStringLiteral("Privacy"));
  EXPECT_EQ(label->toolTip(), QStringLiteral("Shown on hover")) << "a tool tip given stays";
}

TEST_F(ElidingLabelTest, BeforeItIsShownItHoldsTheWholeBoundedText) {
  ElidingLabel hidden(QString(5000, u'w'));
  EXPECT_EQ(hidden.text(), hidden.fullText());
  // The 5000 characters are cut to the limit and one ellipsis is added, hence the + 1. With no
  // shown width to fit, the label displays this bounded text as it is.
  EXPECT_EQ(hidden.fullText().size(), shown_text::kMaximumLength + 1);
  EXPECT_TRUE(hidden.fullText().endsWith(kElidingEllipsis));
}

}  // namespace
