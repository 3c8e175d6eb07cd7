#pragma once

#include <concepts>
#include <optional>

#include <QString>

// How a record's text that may be absent reads and compares, the same as
// std::optional<QString>, for the ways of holding one (OptionalText,
// SharedText). `Held` gives has_value() and text(), the text or a null QString
// when absent.
template <typename Held>
class TextReading {
 public:
  explicit operator bool() const { return held().has_value(); }
  const QString& operator*() const { return held().text(); }
  const QString* operator->() const { return &held().text(); }
  const QString& value() const {
    if (!held().has_value()) throw std::bad_optional_access();
    return held().text();
  }
  QString value_or(const QString& fallback) const { return held().has_value() ? held().text() : fallback; }

  operator std::optional<QString>() const {
    if (!held().has_value()) return std::nullopt;
    return held().text();
  }

  friend bool operator==(const Held& a, const Held& b) {
    return a.has_value() == b.has_value() && a.text() == b.text();
  }
  friend bool operator==(const Held& a, const std::optional<QString>& b) {
    return a.has_value() == b.has_value() && (!b || a.text() == *b);
  }
  friend bool operator==(const Held& a, std::nullopt_t) { return !a.has_value(); }
  // Any text a QString compares with ("IMAGE", u"x", a QLatin1String): present and equal.
  template <typename Text>
  requires(!std::derived_from<Text, TextReading<Text>> && !std::same_as<Text, std::optional<QString>> &&
           !std::same_as<Text, std::nullopt_t> &&
           requires(const QString& text, const Text& other) { text == other; }) friend bool
  operator==(const Held& a, const Text& b) {
    return a.has_value() && a.text() == b;
  }

 protected:
  // The form a present text is kept in: never null, so that "" stays apart from absent.
  static QString presentForm(QString text) { return text.isNull() ? QStringLiteral("") : std::move(text); }

 private:
  const Held& held() const { return static_cast<const Held&>(*this); }
};
