#pragma once

#include <concepts>
#include <optional>
#include <utility>

#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QString>

#include "records/text_reading.h"

// A text that may be absent, held in the space of a pointer: null when
// absent, else a shared copy of the text that never changes (never null, an
// empty one kept as ""). Reads, assigns and compares like OptionalText. Suits
// the texts most messages lack (a reply's details, a file's, the times of a
// deletion or change), which then cost a pointer, and those that repeat from
// message to message (the two people, the kind), which the records of a page
// share: a copy of one shares its text, and assigning to either gives it a
// copy of its own.
class SharedText : public TextReading<SharedText> {
 public:
  SharedText() = default;
  SharedText(std::nullopt_t) {}
  SharedText(const QString& text) : m_held(held(presentForm(text))) {}
  SharedText(QString&& text) : m_held(held(presentForm(std::move(text)))) {}
  template <typename Text>
  requires(std::constructible_from<QString, Text> && !std::same_as<std::remove_cvref_t<Text>, QString> &&
           !std::same_as<std::remove_cvref_t<Text>, SharedText>) SharedText(Text&& text)
      : m_held(held(presentForm(QString(std::forward<Text>(text))))) {}
  SharedText(const std::optional<QString>& text) : m_held(text ? held(presentForm(*text)) : nullptr) {}
  SharedText(std::optional<QString>&& text) : m_held(text ? held(presentForm(std::move(*text))) : nullptr) {}
  // The other way of holding a record's text (a member of this kind taken from one of the other).
  template <typename Other>
  requires(!std::same_as<Other, SharedText>) SharedText(const TextReading<Other>& other)
      : m_held(other ? held(*other) : nullptr) {}

  bool has_value() const { return m_held; }
  const QString& text() const { return m_held ? m_held->text : absentText(); }
  void reset() { m_held.reset(); }
  const QString& emplace(QString text) {
    m_held = held(presentForm(std::move(text)));
    return m_held->text;
  }

 private:
  struct Held : QSharedData {
    explicit Held(QString text) : text(std::move(text)) {}
    const QString text;
  };

  static Held* held(QString text) { return new Held(std::move(text)); }
  static const QString& absentText() {
    static const QString absent;
    return absent;
  }

  QExplicitlySharedDataPointer<Held> m_held;
};

static_assert(sizeof(SharedText) == sizeof(void*));
