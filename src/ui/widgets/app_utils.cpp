/*
 * Turns whatever a failed operation gave into one short text for the user. An ErrorValue holds the
 * text form and, for a map, the map too; the cleaning looks for the service's own words in that
 * map, then in JSON inside the text, and last takes the text itself without its prefixes. The
 * result passes a filter that swaps an unfit text for the caller's fallback. Service answers go
 * through the same search and filter, and the snack bar function shows the cleaned text in a
 * notice.
 */
#include "widgets/app_utils.h"

#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>

#include "support/failure.h"
#include "widgets/snack_bar.h"

namespace {

// A JSON value as a person reads it: texts bare, whole numbers without an exponent.
QString textForm(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: {
      const double number = value.toDouble();
      // Below 2^53 a double holds every whole number exactly and the cast to qint64 cannot
      // overflow. So 1000000.0 gives "1000000", where the 'g' form below may use an exponent.
      if (std::trunc(number) == number && std::fabs(number) < 9007199254740992.0)
        return QString::number(static_cast<qint64>(number));
      return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    // Null and undefined values end here; shownOr() later turns the word "null" into the fallback.
    default: return QStringLiteral("null");
  }
}

// The service's own words in an error answer: its first "errors" entry, else a non-empty "message".
std::optional<QString> answerText(const QJsonObject& answer) {
  const QJsonValue errors = answer.value(QStringLiteral("errors"));
  // A non-empty "errors" array settles the answer even if its first entry is empty: {"errors":
  // [""], "message": "Busy"} gives an empty text, and so the fallback, not "Busy".
  if (errors.isArray() && !errors.toArray().isEmpty()) return textForm(errors.toArray().first());
  const QJsonValue message = answer.value(QStringLiteral("message"));
  if (!message.isNull() && !message.isUndefined()) {
    QString text = textForm(message);
    if (!text.isEmpty()) return text;
  }
  return std::nullopt;
}

// A page of markup (a proxy's or a server's error page), whatever its case or
// doctype: no words for the user in it.
bool isMarkupPage(const QString& text) {
  // The word boundary keeps "<header>" from matching as "<head>". The expression is static, so it
  // is built once.
  static const QRegularExpression pageTag(QStringLiteral("<\\s*(!doctype\\s+html|html|head|body)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  return pageTag.match(text).hasMatch();
}

// `text`, unless it tells the user nothing: empty, "null", too long to read
// in a notice, or a page of markup.
QString shownOr(const QString& text, const QString& fallback) {
  // The length is that of the untrimmed text: 200 characters pass, 201 do not.
  if (text.trimmed().isEmpty() || text == QStringLiteral("null") || text.size() > 200 || isMarkupPage(text))
    return fallback;
  return text;
}

}  // namespace

ErrorValue::ErrorValue(const std::exception& error) : m_text(failureText(error)) {}
ErrorValue::ErrorValue(const QString& text) : m_text(text) {}
ErrorValue::ErrorValue(const char* text) : m_text(QString::fromUtf8(text)) {}
ErrorValue::ErrorValue(const QJsonObject& map)
    : m_text(QString::fromUtf8(QJsonDocument(map).toJson(QJsonDocument::Compact))), m_map(map) {}
ErrorValue::ErrorValue(const QVariantMap& map) : ErrorValue(QJsonObject::fromVariantMap(map)) {}

ErrorValue ErrorValue::current() { return ErrorValue(currentFailureText()); }

QString AppUtils::getCleanErrorMessage(const ErrorValue& error, const QString& fallback) {
  QString text = error.text();
  if (error.map()) {
    if (std::optional<QString> found = answerText(*error.map())) return shownOr(*found, fallback);
  }
  // Parses from the first brace to the end of the text: 'API Error: 422 - {"message":"Name
  // taken"}' gives "Name taken". If the rest is not a valid object, or has no words in it, the
  // plain text is used below.
  if (const qsizetype brace = text.indexOf(QLatin1Char('{')); brace >= 0) {
    const QJsonDocument inner = QJsonDocument::fromJson(text.mid(brace).toUtf8());
    if (inner.isObject()) {
      if (std::optional<QString> found = answerText(inner.object())) return shownOr(*found, fallback);
    }
  }
  // This prefix goes first so that the next check, which looks at the start of the text, can see
  // what followed it: "Exception: API Error: 500 - Busy" becomes "API Error: 500 - Busy", then
  // "Busy".
  const QString exceptionPrefix = QStringLiteral("Exception: ");
  if (text.startsWith(exceptionPrefix)) text.remove(0, exceptionPrefix.size());
  if (text.startsWith(QStringLiteral("API Error: "))) {
    static const QRegularExpression statusPrefix(QStringLiteral("API Error: [0-9]+ - "));
    const QRegularExpressionMatch match = statusPrefix.match(text);
    if (match.hasMatch()) text.remove(match.capturedStart(), match.capturedLength());
  }
  return shownOr(text, fallback);
}

QString AppUtils::getCleanAnswerMessage(const QJsonValue& answer, const QString& fallback) {
  if (!answer.isObject()) return fallback;
  const std::optional<QString> found = answerText(answer.toObject());
  return found ? shownOr(*found, fallback) : fallback;
}

void AppUtils::showErrorSnackbar(QWidget* context, const ErrorValue& error, const QString& fallback) {
  SnackBarNotice notice = SnackBarNotice::of(NoticeKind::Failure, getCleanErrorMessage(error, fallback));
  notice.margins = QMargins(16, 0, 16, 80);
  showSnackBar(context, std::move(notice));
}
