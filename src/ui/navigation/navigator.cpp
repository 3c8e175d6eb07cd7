/*
 * Keeps pages and dialogs on a stack, lays out their widgets and hands each closed route's result
 * to its opener. The public calls that change the stack first end any movement under way, then
 * edit the stack, and finish through settle(), or through startTransition() and showTopmost() when
 * a page is to be seen moving. In that case widgets already off the stack wait in m_retiring and
 * pages about to be covered in m_covered, until the movement's end brings settle() to clear both.
 * Visibility, stacking order and keyboard focus are all worked out anew from the lists in
 * showTopmost(), so a change to the lists needs one of these two paths after it.
 */
#include "navigation/navigator.h"

#include <algorithm>

#include <QKeyEvent>
#include <QResizeEvent>

#include "navigation/dialog_overlay.h"
#include "navigation/route_result.h"
#include "widgets/keyboard_focus.h"

namespace {
QPointer<Navigator>& currentNavigator() {
  // The QPointer turns null when its navigator is destroyed, so instance() cannot return a
  // dangling pointer.
  static QPointer<Navigator> navigator;
  return navigator;
}

bool holds(const std::vector<QPointer<QWidget>>& widgets, const QWidget* widget) {
  return std::find(widgets.begin(), widgets.end(), widget) != widgets.end();
}
}  // namespace

Navigator::Navigator(QWidget* parent) : QWidget(parent) { currentNavigator() = this; }

Navigator::~Navigator() {
  // The movement ends silently: there is nothing left to lay out.
  delete m_transition.data();
  // Hand every waiting opener its (empty) result, so no waiter is left hanging.
  for (auto* layer : {&m_routes, &m_windowDialogs})
    for (Route& route : *layer)
      if (route.result) route.result->deliverNow({});
}

Navigator* Navigator::instance() { return currentNavigator(); }

Navigator* Navigator::of(const QWidget* widget) {
  // The search starts at the parent, so a navigator passed in is not its own answer: a nested one
  // yields the navigator around it.
  for (QWidget* ancestor = widget ? widget->parentWidget() : nullptr; ancestor; ancestor = ancestor->parentWidget())
    if (auto* navigator = qobject_cast<Navigator*>(ancestor)) return navigator;
  return instance();
}

void Navigator::addRoute(const QString& name, RouteFactory factory, Transition transition) {
  m_table.push_back(TableEntry{name, std::move(factory), transition});
}

void Navigator::setUnknownRoute(RouteFactory factory) { m_unknownRoute = std::move(factory); }

bool Navigator::hasRoute(const QString& name) const {
  return std::any_of(m_table.begin(), m_table.end(), [&](const TableEntry& entry) { return entry.name == name; });
}

QWidget* Navigator::build(const QString& name, const QVariantMap& arguments) {
  // The first entry added under a name wins, here and in transitionOf(). An unmatched name without
  // a fallback gives a blank widget.
  for (const TableEntry& entry : m_table)
    if (entry.name == name) return entry.build(arguments);
  if (m_unknownRoute) return m_unknownRoute(arguments);
  return new QWidget;
}

Transition Navigator::transitionOf(const QString& name) const {
  for (const TableEntry& entry : m_table)
    if (entry.name == name) return entry.transition;
  return Transition::SlideFromRight;
}

std::shared_ptr<RouteResult> Navigator::pushPage(QWidget* page, const QString& name, const QVariantMap& arguments) {
  return pushRoute(Route{name, arguments, page, false, std::make_shared<RouteResult>(), transitionOf(name)}, false);
}

std::shared_ptr<RouteResult> Navigator::pushRoute(Route route, bool ownedByWindow) {
  QWidget* widget = route.widget;
  widget->setParent(this);
  widget->setGeometry(rect());
  const bool moving = !route.isDialog && canMove();
  // The kind and the result are copied out now because `route` is moved into its list before they
  // are used.
  const Transition kind = route.transition;
  std::shared_ptr<RouteResult> result = route.result;
  // Taken before the new route joins the stack, so the list holds only what was already visible.
  // Without it showTopmost() would hide the old page at once and the new one would slide in over
  // nothing.
  if (moving)
    for (const Route& shown : m_routes)
      if (shown.widget && shown.widget->isVisible()) m_covered.push_back(shown.widget);
  (ownedByWindow ? m_windowDialogs : m_routes).push_back(std::move(route));
  if (moving) {
    startTransition(widget, kind, PageTransition::Direction::In);
    // Not settle() here: that would drop the movement just started.
    showTopmost();
  } else {
    settle();
  }
  emit stackChanged();
  return result;
}

QCoro::Task<QVariant> Navigator::awaitResult(std::shared_ptr<RouteResult> result) {
  // `result` stays in this frame, keeping the route's result alive while it is awaited.
  co_return co_await *result;
}

void Navigator::pushNamed(const QString& name, const QVariantMap& arguments) {
  QWidget* page = build(name, arguments);
  // Comes after build(), so that a movement set off by the factory itself is ended too and the
  // push starts from a settled stack.
  finishTransition();
  pushPage(page, name, arguments);
}

QCoro::Task<QVariant> Navigator::pushNamedForResult(const QString& name, const QVariantMap& arguments) {
  QWidget* page = build(name, arguments);
  finishTransition();
  return awaitResult(pushPage(page, name, arguments));
}

void Navigator::push(QWidget* page, const QString& name) {
  finishTransition();
  pushPage(page, name, {});
}

QCoro::Task<QVariant> Navigator::pushForResult(QWidget* page, const QString& name) {
  finishTransition();
  return awaitResult(pushPage(page, name, {}));
}

void Navigator::pushReplacementNamed(const QString& name, const QVariantMap& arguments) {
  QWidget* page = build(name, arguments);
  finishTransition();
  // Asked while the old page is still on the stack. Once disposed of as retiring, that page still
  // counts in isShowingAnything(), so pushRoute() reaches the same answer and moves the new page
  // in over it.
  const bool moving = canMove();
  if (!m_routes.empty()) {
    Route replaced = std::move(m_routes.back());
    m_routes.pop_back();
    dispose(replaced, {}, moving);
  }
  pushPage(page, name, arguments);
}

void Navigator::replaceAll(const QString& name, const QVariantMap& arguments) {
  QWidget* page = build(name, arguments);
  finishTransition();
  const bool moving = canMove();
  std::vector<Route> removed = std::move(m_routes);
  m_routes.clear();
  // Top to bottom, so the latest opener is answered first. With pages A, B and C stacked and only
  // C visible, C stays shown for the movement while B and A are hidden and deleted later.
  for (auto it = removed.rbegin(); it != removed.rend(); ++it) dispose(*it, {}, moving);
  pushPage(page, name, arguments);
}

void Navigator::pop(const QVariant& result) {
  if (m_routes.empty()) return;
  finishTransition();
  closeRoute(m_routes.size() - 1, result);
}

void Navigator::popToFirst() {
  while (m_routes.size() > 1) pop();
}

bool Navigator::Route::shows(const QWidget* page) const {
  // The cast relies on every route marked isDialog holding a DialogOverlay, as showDialog() makes
  // them.
  return widget == page || (isDialog && widget && static_cast<const DialogOverlay*>(widget.data())->content() == page);
}

void Navigator::remove(QWidget* page, const QVariant& result) {
  const auto shows = [page](const Route& route) { return route.shows(page); };
  finishTransition();
  const auto onStack = std::find_if(m_routes.begin(), m_routes.end(), shows);
  if (onStack != m_routes.end()) {
    closeRoute(static_cast<size_t>(onStack - m_routes.begin()), result);
    return;
  }
  const auto ofWindow = std::find_if(m_windowDialogs.begin(), m_windowDialogs.end(), shows);
  // A page found in neither list leaves both unchanged, though a movement under way has been ended
  // by now.
  if (ofWindow == m_windowDialogs.end()) return;
  Route route = std::move(*ofWindow);
  m_windowDialogs.erase(ofWindow);
  dispose(route, result, false);
  settle();
  emit stackChanged();
}

void Navigator::closeRoute(size_t index, const QVariant& result) {
  Route route = std::move(m_routes[index]);
  // The route leaves the stack before its result is delivered. After the erase, `index` equals the
  // size only for the former top: of three routes, closing index 2 leaves size 2 and may move,
  // closing index 1 does not.
  m_routes.erase(m_routes.begin() + static_cast<std::ptrdiff_t>(index));
  // Only the page on top is seen leaving, and only over a page that stays.
  const bool leaving = index == m_routes.size() && !route.isDialog && route.widget && route.widget->isVisible() &&
                       topPage() && movesPages();
  // Puts a leaving page in m_retiring, from where settle() hides and deletes it once the movement
  // has ended.
  dispose(route, result, leaving);
  if (leaving) {
    startTransition(route.widget, route.transition, PageTransition::Direction::Out);
    showTopmost();
  } else {
    settle();
  }
  emit stackChanged();
}

// Not a coroutine itself, so the dialog is already on display when the task is returned.
QCoro::Task<QVariant> Navigator::showDialog(QWidget* content, DialogOptions options) {
  finishTransition();
  auto* overlay = new DialogOverlay(content, options.barrierDismissible, this);
  QPointer<DialogOverlay> guard(overlay);
  // remove() deletes the overlay with deleteLater(), so it outlives the event handler this is
  // called from.
  overlay->setDismissHandler([this, guard] {
    if (guard) remove(guard);
  });
  std::shared_ptr<RouteResult> result =
      pushRoute(Route{options.name, {}, overlay, true, std::make_shared<RouteResult>()}, options.ownedByWindow);
  return awaitResult(result);
}

void Navigator::openDialog(QWidget* content, DialogOptions options) {
  // Nobody waits for the result; the coroutine ends by itself when the dialog closes.
  (void)showDialog(content, std::move(options));
}

// A widget that is not visible goes right away even when asked to stay, as it has no part in the
// movement. The focus is taken off before hide(), here and in settle(), because hiding a focused
// widget makes Qt pick the next one.
void Navigator::dispose(Route& route, const QVariant& result, bool keepShownWhileMoving) {
  if (route.widget) {
    if (keepShownWhileMoving && route.widget->isVisible()) {
      m_retiring.push_back(route.widget);
    } else {
      releaseFocusFrom(route.widget);
      route.widget->hide();
      route.widget->deleteLater();
    }
  }
  if (route.result) route.result->deliver(result);
}

bool Navigator::movesPages() const { return m_transitionDuration > std::chrono::milliseconds::zero() && isVisible(); }

bool Navigator::canMove() const { return movesPages() && isShowingAnything(); }

bool Navigator::isShowingAnything() const {
  // Retiring widgets count as shown: a replacement may have emptied the stack while its old page
  // is still on screen.
  if (std::any_of(m_retiring.begin(), m_retiring.end(), [](const QPointer<QWidget>& widget) { return widget; }))
    return true;
  return std::any_of(m_routes.begin(), m_routes.end(),
                     [](const Route& route) { return route.widget && route.widget->isVisible(); });
}

void Navigator::startTransition(QWidget* page, Transition kind, PageTransition::Direction direction) {
  auto* transition = new PageTransition(page, kind, direction, m_transitionDuration, this);
  m_transition = transition;
  // The end of a movement already settled (or of one told late) changes nothing.
  connect(transition, &PageTransition::ended, this, [this, transition] {
    if (m_transition == transition) settle();
  });
  transition->start();
}

void Navigator::finishTransition() {
  if (!m_transition) return;
  // Normally the ended signal runs settle() within this call and clears m_transition, so the check
  // below finds nothing left to do.
  m_transition->finish();
  // A movement whose page was destroyed tells of its end later; it is over all the same.
  if (m_transition) settle();
}

void Navigator::settle() {
  if (m_transition) {
    m_transition->deleteLater();
    // Cleared before showTopmost(), which would otherwise raise the outgoing page again. The
    // covered pages are dropped before it too, so that they are now hidden.
    m_transition.clear();
  }
  for (const QPointer<QWidget>& widget : m_retiring) {
    if (!widget) continue;
    releaseFocusFrom(widget);
    widget->hide();
    widget->deleteLater();
  }
  m_retiring.clear();
  m_covered.clear();
  showTopmost();
}

void Navigator::showTopmost() {
  // The topmost page and every dialog above it are visible, and so is what a
  // page coming in still covers; pages beneath are hidden.
  std::vector<std::pair<QWidget*, bool>> shown;
  bool pageShown = false;
  // Walks from the top. For pages A and B with a dialog above, the dialog and B are shown and A is
  // hidden, unless A is in m_covered.
  for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it) {
    if (!it->widget) continue;
    shown.emplace_back(it->widget, !pageShown || holds(m_covered, it->widget));
    if (!it->isDialog) pageShown = true;
  }
  // A pass of its own, so that the focus has left every page to be hidden before any visibility
  // changes.
  for (const auto& [widget, visible] : shown)
    if (!visible) releaseFocusFrom(widget);
  for (const auto& [widget, visible] : shown) widget->setVisible(visible);
  // Raising from bottom to top makes the widgets' stacking order match the stack; the window's
  // dialogs are raised last and end above everything.
  for (const Route& route : m_routes)
    if (route.widget && route.widget->isVisible()) route.widget->raise();
  // A page going out leaves from above the one it reveals.
  if (m_transition && m_transition->direction() == PageTransition::Direction::Out && m_transition->page())
    m_transition->page()->raise();
  for (const Route& dialog : m_windowDialogs) {
    if (!dialog.widget) continue;
    dialog.widget->show();
    dialog.widget->raise();
  }
  focusTopmost();
}

void Navigator::releaseFocusFrom(const QWidget* widget) {
  const QWidget* focused = window()->focusWidget();
  if (widget && focused && (focused == widget || widget->isAncestorOf(focused))) setFocus(Qt::OtherFocusReason);
}

// Picks the uppermost living route, window dialogs first, and compares it with m_focusedTop to
// tell a newly topmost route from one that merely had its layout redone. Only a new one, or a
// window dialog that lost the keyboard, is given the focus; if focusOpened() finds no place for
// it, the route's own widget takes it.
void Navigator::focusTopmost() {
  const Route* top = nullptr;
  for (auto it = m_windowDialogs.rbegin(); it != m_windowDialogs.rend() && !top; ++it)
    if (it->widget) top = &*it;
  const bool windowDialog = top != nullptr;
  for (auto it = m_routes.rbegin(); it != m_routes.rend() && !top; ++it)
    if (it->widget) top = &*it;
  if (!top) return;
  QWidget* route = top->widget;
  QWidget* area = top->isDialog ? static_cast<DialogOverlay*>(route)->content() : route;
  const QWidget* focused = window()->focusWidget();
  const bool inside = focused && (focused == route || route->isAncestorOf(focused));
  if (route == m_focusedTop) {
    // The route on top keeps the keyboard it has. A page shown beneath the
    // window's dialog may have taken it as it showed: the dialog takes it back.
    if (!windowDialog || inside) return;
  } else {
    m_focusedTop = route;
    // A page that took the keyboard itself as it showed keeps its choice.
    if (inside && focused != route) return;
  }
  if (!focusOpened(area)) route->setFocus(Qt::OtherFocusReason);
}

void Navigator::keyPressEvent(QKeyEvent* event) {
  const bool back = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back;
  // Esc that reached the navigator went past every widget of the topmost page.
  if (back && event->modifiers() == Qt::NoModifier && !isDialogOnTop() && !hasWindowDialog() && canPop()) {
    pop();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

QString Navigator::currentRouteName() const { return m_routes.empty() ? QString() : m_routes.back().name; }

QVariantMap Navigator::currentArguments() const { return m_routes.empty() ? QVariantMap() : m_routes.back().arguments; }

bool Navigator::isDialogOnTop() const { return !m_routes.empty() && m_routes.back().isDialog; }

bool Navigator::hasWindowDialog() const {
  // Counts only entries whose widget still exists, so a dialog destroyed from outside does not
  // block Esc.
  return std::any_of(m_windowDialogs.begin(), m_windowDialogs.end(), [](const Route& route) { return route.widget; });
}

bool Navigator::isShown(const QWidget* page) const {
  if (!page) return false;
  const auto shows = [page](const Route& route) { return route.shows(page); };
  return std::any_of(m_routes.begin(), m_routes.end(), shows) ||
         std::any_of(m_windowDialogs.begin(), m_windowDialogs.end(), shows);
}

QWidget* Navigator::topPage() const {
  // Stops at the uppermost page entry even if its widget has been destroyed, and then returns
  // null.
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
  // Ending the movement first removes the retiring widgets from view; they are in neither list, so
  // the loop below would leave them at the old size.
  finishTransition();
  for (const auto* layer : {&m_routes, &m_windowDialogs})
    for (const auto& route : *layer)
      if (route.widget) route.widget->setGeometry(QRect(QPoint(0, 0), event->size()));
}
