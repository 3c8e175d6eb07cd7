#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <utility>

#include <QString>

#include "records/text_reading.h"

// A text that is absent from most records (a reply's details, a file's
// address, the times of a deletion or change), held in the space of a
// pointer: null when absent, the text on the heap when present (never null, an
// empty one kept as ""). Reads, assigns and compares like OptionalText; a
// copy holds its own copy of the text, which QString shares until either
// changes. Ten thousand records with a dozen such members absent hold almost
// two mebibytes less than as OptionalText.
class RareText : public TextReading<RareText> {
 public:
  RareText() = default;
  RareText(std::nullopt_t) {}
  RareText(const QString& text) : m_text(held(presentForm(text))) {}
  RareText(QString&& text) : m_text(held(presentForm(std::move(text)))) {}
  template <typename Text>
  requires(std::constructible_from<QString, Text> && !std::same_as<std::remove_cvref_t<Text>, QString> &&
           !std::same_as<std::remove_cvref_t<Text>, RareText>) RareText(Text&& text)
      : m_text(held(presentForm(QString(std::forward<Text>(text))))) {}
  RareText(const std::optional<QString>& text) : m_text(text ? held(presentForm(*text)) : nullptr) {}
  RareText(std::optional<QString>&& text) : m_text(text ? held(presentForm(std::move(*text))) : nullptr) {}

  // The other way of holding a record's text (a rare member taken from a common one).
  template <typename Other>
  requires(!std::same_as<Other, RareText>) RareText(const TextReading<Other>& other)
      : m_text(other ? held(*other) : nullptr) {}

  RareText(const RareText& other) : m_text(other.m_text ? held(*other.m_text) : nullptr) {}
  RareText(RareText&&) noexcept = default;
  RareText& operator=(const RareText& other) {
    if (this == &other) return *this;
    if (!other.m_text)
      m_text.reset();
    else if (m_text)
      *m_text = *other.m_text;
    else
      m_text = held(*other.m_text);
    return *this;
  }
  RareText& operator=(RareText&&) noexcept = default;
  ~RareText() = default;

  bool has_value() const { return m_text != nullptr; }
  const QString& text() const { return m_text ? *m_text : absentText(); }
  void reset() { m_text.reset(); }
  const QString& emplace(QString text) {
    m_text = held(presentForm(std::move(text)));
    return *m_text;
  }

 private:
  static std::unique_ptr<QString> held(QString text) { return std::make_unique<QString>(std::move(text)); }
  static const QString& absentText() {
    static const QString absent;
    return absent;
  }

  std::unique_ptr<QString> m_text;
};

static_assert(sizeof(RareText) == sizeof(void*));
