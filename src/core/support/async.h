#pragma once

#include <coroutine>

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QString>

// Coroutines in this tree (QCoro tasks built by gcc 12). The compiler has
// faults that miscompile otherwise ordinary code, and QCoro adds rules of its
// own; every coroutine keeps to these:
//
// - A suspending co_await never stands inside a condition (`if`, `while`,
//   `?:`, `&&`): bind its result to a name first, then test the name.
// - `co_return m_member;` moves the member out, leaving it empty: return a
//   copy (`const T copy = m_member; co_return copy;`).
// - An awaiter is a named local (`Awaiter wait{...}; co_await wait;`), or keeps
//   only plain pointers: the members of a temporary awaiter may be destroyed
//   twice.
// - A braced temporary (a braced list, of QStringLiteral in particular; an
//   aggregate such as `{}` for an options struct; a lambda with captures) is
//   built into a named local before the co_await that uses it, never among
//   its arguments: gcc destroys such a temporary a second time, at a wrong
//   address, once the co_await resumes.
// - A coroutine lambda's captures die with the lambda object, which usually
//   goes before the coroutine ends: pass values as parameters instead.
// - Never exec() a dialog or an event loop inside a coroutine: await the
//   dialog's end (a signal, the navigator's result) instead.
// - Awaiting a signal of an object that is destroyed never resumes: await
//   something that ends (a route's result, a reply) or guard the object.
//
// A coroutine of a screen may outlive the screen. It takes
// `auto self = guarded(this);` before its first co_await and, after every
// co_await, checks `self.shown()` (or `self` alone where a closed but living
// screen may still be touched) before it touches the screen again, and then
// only through `self->`.

// A guard on an object a coroutine may outlive: it becomes empty when the
// object is destroyed.
template <typename T>
class LifetimeGuard {
 public:
  explicit LifetimeGuard(T* target) : m_target(target) {}

  // Whether the object still lives.
  explicit operator bool() const { return !m_target.isNull(); }
  // Whether the object still lives and, for a screen (anything with an
  // `isStillShown()`), is still shown.
  bool shown() const {
    if (m_target.isNull()) return false;
    if constexpr (requires(const T& target) { target.isStillShown(); })
      return m_target->isStillShown();
    else
      return true;
  }

  T* get() const { return m_target.data(); }
  T* operator->() const { return m_target.data(); }

 private:
  QPointer<T> m_target;
};

// `auto self = guarded(this);` at the top of a screen's coroutine.
template <typename T>
LifetimeGuard<T> guarded(T* target) {
  return LifetimeGuard<T>(target);
}

// Waits for the next emission of `signal` by `sender` and resumes the coroutine
// from inside it: QCoro's signal awaiter resumes through the event loop, an
// event more for every network reply. The sender must emit before it goes.
template <typename Sender, typename Signal>
struct NextEmission {
  Sender* sender;
  Signal signal;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    QObject::connect(
        sender, signal, sender, [waiting] { waiting.resume(); }, Qt::SingleShotConnection);
  }
  void await_resume() const noexcept {}
};
template <typename Sender, typename Signal>
NextEmission(Sender*, Signal) -> NextEmission<Sender, Signal>;

// Starts `task` without waiting for it. A failure that escapes it is logged as
// an unhandled failure of `what` and ends nothing else.
void startDetached(QCoro::Task<> task, const QString& what);
