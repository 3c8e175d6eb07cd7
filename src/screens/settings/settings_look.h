#pragma once

#include <chrono>

#include <QJsonValue>
#include <QString>

class PageBar;
class QLabel;
class QScrollArea;
class QWidget;
struct SnackBarNotice;
enum class NoticeKind;

// What the settings screens share of their look.
namespace settings_look {

// The bar of a settings screen: 0xFF1F1F1F in the dark theme, white in the
// light one, with the theme's primary text colour, the title at `titleSize`.
void colourBar(PageBar* bar, double titleSize, int titleWeight = 500);
// Lays `page` out as its bar above its body, edge to edge.
void stackUnderBar(QWidget* page, PageBar* bar, QWidget* body);
// A frameless scroll area over `content`, which follows its width.
QScrollArea* scrolling(QWidget* content, QScrollArea* area = nullptr);
// A blue progress ring in the middle, with `status` under it when given.
QWidget* loadingView(double strokeWidth, QLabel* status = nullptr);
// An answer as one line of the log: compact JSON, or the text as it came.
QString answerText(const QJsonValue& answer);
// A notice of `kind` with a bold title over its text (the notice's message is the text).
SnackBarNotice titledNotice(NoticeKind kind, const QString& title, const QString& text,
                            std::chrono::milliseconds duration);
// A notice of `kind` whose text is `textSize` in place of the snack bar's usual size.
SnackBarNotice sizedNotice(NoticeKind kind, const QString& text, double textSize);

}  // namespace settings_look
