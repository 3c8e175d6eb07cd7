/*
 * Keeps a stack of pages and dialog overlays and decides which of them are visible. Names become
 * widgets in build(), and every way of opening ends in pushRoute(), which makes the widget a child
 * filling this view. An opener that waits holds a task on the route's shared RouteResult; closing
 * takes the route off the stack first, then dispose() hands the result over. showTopmost() runs
 * before stackChanged is emitted, so listeners find the widgets in their new state.
 */
#include "navigation/navigator.h"

#include <QResizeEvent>

#include "navigation/dialog_overlay.h"
#include "navigation/route_result.h"
#include "support/log.h"

namespace {
// A later navigator replaces an earlier one here. The QPointer turns null once its navigator is
// destroyed, so instance() then returns nullptr.
QPointer<Navigator>& currentNavigator() {
  static QPointer<Navigator> navigator;
  return navigator;
}
}  // namespace

Navigator::Navigator(QWidget* parent) : QWidget(parent) { currentNavigator() = this; }

Navigator::~Navigator() {
  // Hand every waiting opener its (empty) result, so no waiter is left hanging.
  for (Route& route : m_routes)
    if (route.result) route.result->deliverNow({});
}

Navigator* Navigator::instance() { return currentNavigator(); }

void Navigator::addRoute(const QString& name, RouteFactory factory) {
  m_table.emplace_back(name, std::move(factory));
}

void Navigator::setUnknownRoute(RouteFactory factory) { m_unknownRoute = std::move(factory); }

bool Navigator::hasRoute(const QString& name) const {
  for (const auto& entry : m_table)
    if (entry.first == name) return true;
  return false;
}

// The first entry with the name wins, so a second factory added under it is not reached. An
// unknown name without a fallback factory yields a blank widget.
QWidget* Navigator::build(const QString& name, const QVariantMap& arguments) {
  for (const auto& [routeName, factory] : m_table)
    if (routeName == name) return factory(arguments);
  if (m_unknownRoute) return m_unknownRoute(arguments);
  return new QWidget;
}

std::shared_ptr<RouteResult> Navigator::pushRoute(QWidget* widget, const QString& name, const QVariantMap& arguments,
                                  bool isDialog) {
  widget->setParent(this);
  // No layout manages the routes, so the size is set here and kept up by resizeEvent().
  widget->setGeometry(rect());
  auto result = std::make_shared<RouteResult>();
  m_routes.push_back(Route{name, arguments, widget, isDialog, result});
  showTopmost();
  emit stackChanged();
  return result;
}

QCoro::Task<QVariant> Navigator::awaitResult(std::shared_ptr<RouteResult> result) {
  // `result` stays in this frame, keeping the route's result alive while it is awaited.
  co_return co_await *result;
}

void Navigator::pushNamed(const QString& name, const QVariantMap& arguments) {
  pushRoute(build(name, arguments), name, arguments, false);
}

QCoro::Task<QVariant> Navigator::pushNamedForResult(const QString& name, const QVariantMap& arguments) {
  // The push happens while the argument is evaluated, so the page is on the stack when this
  // returns, even if the caller awaits the task later.
  return awaitResult(pushRoute(build(name, arguments), name, arguments, false));
}

void Navigator::push(QWidget* page, const QString& name) { pushRoute(page, name, {}, false); }

QCoro::Task<QVariant> Navigator::pushForResult(QWidget* page, const QString& name) {
  return awaitResult(pushRoute(page, name, {}, false));
}

void Navigator::pushReplacementNamed(const QString& name, const QVariantMap& arguments) {
  QWidget* page = build(name, arguments);
  if (!m_routes.empty()) {
    Route replaced = std::move(m_routes.back());
    m_routes.pop_back();
    dispose(replaced, {});
  }
  pushRoute(page, name, arguments, false);
}

void Navigator::replaceAll(const QString& name, const QVariantMap& arguments) {
  QWidget* page = build(name, arguments);
  std::vector<Route> removed = std::move(m_routes);
  m_routes.clear();
  // Routes close from the top down, and the push below emits the single stackChanged for the whole
  // replacement.
  for (auto it = removed.rbegin(); it != removed.rend(); ++it) dispose(*it, {});
  pushRoute(page, name, arguments, false);
}

void Navigator::pop(const QVariant& result) {
  if (m_routes.empty()) return;
  // Moved out of the vector, since pop_back() would destroy the route before its result is
  // delivered.
  Route route = std::move(m_routes.back());
  m_routes.pop_back();
  dispose(route, result);
  showTopmost();
  emit stackChanged();
}

void Navigator::popToFirst() {
  while (m_routes.size() > 1) pop();
}

void Navigator::remove(QWidget* page, const QVariant& result) {
  for (auto it = m_routes.begin(); it != m_routes.end(); ++it) {
    const QWidget* widget = it->widget;
    // A dialog's route holds the overlay, so a caller that knows only the content is matched
    // through content().
    const bool matches = widget == page ||
                         (it->isDialog && static_cast<const DialogOverlay*>(widget)->content() == page);
    if (!matches) continue;
    Route route = std::move(*it);
    m_routes.erase(it);
    dispose(route, result);
    showTopmost();
    emit stackChanged();
    return;
  }
}

QCoro::Task<QVariant> Navigator::showDialog(QWidget* content, DialogOptions options) {
  auto* overlay = new DialogOverlay(content, options.barrierDismissible, this);
  QPointer<DialogOverlay> guard(overlay);
  overlay->setDismissHandler([this, guard] {
    if (guard) remove(guard);
  });
  std::shared_ptr<RouteResult> result = pushRoute(overlay, options.name, {}, true);
  overlay->setFocus();
  return awaitResult(result);
}

void Navigator::openDialog(QWidget* content, DialogOptions options) {
  // Nobody waits for the result; the coroutine ends by itself when the dialog closes.
  (void)showDialog(content, std::move(options));
}

void Navigator::dispose(Route& route, const QVariant& result) {
  // hide() takes the widget off the screen at once, while deleteLater() keeps it alive until the
  // event loop runs, as the close may come from one of its own signals.
  if (route.widget) {
    route.widget->hide();
    route.widget->deleteLater();
  }
  if (route.result) route.result->deliver(result);
}

void Navigator::showTopmost() {
  // The topmost page and every dialog above it are visible; pages beneath are hidden.
  bool pageShown = false;
  // With page A, page B and dialog D on the stack, the walk from the top shows D and B and hides
  // A.
  for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it) {
    if (!it->widget) continue;
    const bool visible = !pageShown;
    if (!it->isDialog) pageShown = true;
    it->widget->setVisible(visible);
    if (visible) it->widget->raise();
  }
  // The walk raised B after D, which left the page in front; raising the dialogs from the bottom
  // up puts D back over B.
  for (auto& route : m_routes)
    if (route.isDialog && route.widget) route.widget->raise();
}

QString Navigator::currentRouteName() const { return m_routes.empty() ? QString() : m_routes.back().name; }

QVariantMap Navigator::currentArguments() const {
  return m_routes.empty() ? QVariantMap() : m_routes.back().arguments;
}

bool Navigator::isDialogOnTop() const { return !m_routes.empty() && m_routes.back().isDialog; }

bool Navigator::isShown(const QWidget* page) const {
  // A route whose widget was destroyed holds null, which a null page would match.
  if (!page) return false;
  for (const auto& route : m_routes) {
    if (route.widget == page) return true;
    if (route.isDialog && route.widget && static_cast<const DialogOverlay*>(route.widget.data())->content() == page)
      return true;
  }
  return false;
}

QWidget* Navigator::topPage() const {
  for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it)
    if (!it->isDialog) return it->widget;
  return nullptr;
}

QStringList Navigator::routeNames() const {
  QStringList names;
  for (const auto& route : m_routes) names.append(route.name);
  return names;
}

void Navigator::resizeEvent(QResizeEvent* event) {
  // Hidden pages are resized too, so they fit when they are shown again.
  for (auto& route : m_routes)
    if (route.widget) route.widget->setGeometry(QRect(QPoint(0, 0), event->size()));
}
