// Outside text is shown as typed: the shared label, the snack bar and the
// shared dialogs never read a name, a title or a service's message as markup.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTextDocument>

#include "shown_window.h"
#include "support/markup_labels.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/message_dialog.h"
#include "widgets/plain_label.h"
#include "widgets/snack_bar.h"

namespace {

const QString kHostileTexts[] = {kBoldMarkup, kPictureMarkup, kLinkMarkup,
                                 QStringLiteral("<html><body><h1>502 Bad Gateway</h1></body></html>")};

class PlainTextTest : public ShownWindowTest<> {};

}  // namespace

TEST(PlainLabel, ShowsMarkupAsTypedWhicheverWayItGetsItsText) {
  for (const QString& text : kHostileTexts) {
    PlainLabel given(text);
    PlainLabel later;
    later.setText(text);
    for (const PlainLabel* label : {&given, &later}) {
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << text.toStdString();
      EXPECT_EQ(label->text(), text);
      // Drawn as typed, the text is as wide as its characters; read as markup
      // it would lose its tags.
      EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(text) - 1) << text.toStdString();
    }
  }
}

// A tool tip is read as rich text when it looks like markup: such a text is
// escaped, so it reads back as typed; any other is left as it is.
TEST(PlainToolTip, ReadsBackAsTyped) {
  EXPECT_EQ(plainToolTip(QStringLiteral("Message 3")), QStringLiteral("Message 3"));
  for (const QString& text : kHostileTexts) {
    QTextDocument shown;
    shown.setHtml(plainToolTip(text));
    EXPECT_EQ(shown.toPlainText(), text);
  }
}

TEST_F(PlainTextTest, SnackBarsAndSharedDialogsShowOutsideTextAsTyped) {
  for (const QString& text : kHostileTexts) {
    SCOPED_TRACE(text.toStdString());
    SnackBarNotice notice;
    notice.message = text;
    showSnackBar(&window, notice);
    QWidget* bar = SnackBarMessenger::of(&window)->current();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->findChild<QLabel*>()->text(), text);
    EXPECT_TRUE(labelsReadingMarkup(bar).isEmpty());
    SnackBarMessenger::of(&window)->clear();

    MessageDialog message(text, text);
    EXPECT_TRUE(labelsReadingMarkup(&message).isEmpty()) << labelsReadingMarkup(&message).join('\n').toStdString();
    CustomActionDialog action(text, QStringLiteral("Remove ") + text + QStringLiteral("?"), QStringLiteral("Remove"),
                              [](CustomActionDialog*) {});
    EXPECT_TRUE(labelsReadingMarkup(&action).isEmpty()) << labelsReadingMarkup(&action).join('\n').toStdString();
  }
}
