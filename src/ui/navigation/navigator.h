#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include "navigation/page_transition.h"

class RouteResult;

// The application's navigator: a stack of pages and dialogs shown inside one
// view of the main window, reached by route name (with an argument map) or by
// pushing a page directly. Only the topmost page is visible; a dialog covers
// the page beneath it with a barrier. Above the stack lie the window's own
// dialogs, which no change of pages removes or covers.
//
// Pages may move in and out (PageTransition) when given a duration; the
// movement is only seen: the stack, its names and the routes' results change
// at once.
//
// The keyboard follows what is on top: a page or dialog that comes on top
// takes the focus (see openingFocusOf in widgets/keyboard_focus.h), one that
// comes back on top gets it where it had it, and nothing else moves it. Esc
// that no widget of the topmost page takes (see Page::handleBackKey) closes
// that page when another lies beneath it; the first page stays.
class Navigator : public QWidget {
  Q_OBJECT
 public:
  using RouteFactory = std::function<QWidget*(const QVariantMap& arguments)>;

  struct DialogOptions {
    bool barrierDismissible = true;  // a click on the barrier or Esc closes it
    QString name;                    // route name of the dialog, usually empty
    // A dialog of the window rather than of the page: it stays above every
    // page through pushes, replacements and pops, and closes only when removed.
    bool ownedByWindow = false;
  };

  explicit Navigator(QWidget* parent = nullptr);
  ~Navigator() override;

  // The application's navigator (the one created last that still lives).
  static Navigator* instance();
  // The navigator whose stack holds `widget` (a page, a dialog's content, or
  // anything inside them): the nearest navigator among its ancestors, else the
  // application's.
  static Navigator* of(const QWidget* widget);

  // --- route table
  void addRoute(const QString& name, RouteFactory factory, Transition transition = Transition::SlideFromRight);
  void setUnknownRoute(RouteFactory factory);
  bool hasRoute(const QString& name) const;

  // --- page movement
  // How long a page takes to come in or to go out; zero (the default) changes
  // pages at once. A page pushed directly moves as the route of its name
  // does, or slides in from the right.
  void setTransitionDuration(std::chrono::milliseconds duration) { m_transitionDuration = duration; }
  std::chrono::milliseconds transitionDuration() const { return m_transitionDuration; }
  // The page movement under way, or none.
  PageTransition* transition() const { return m_transition; }

  // --- moving between pages
  void pushNamed(const QString& name, const QVariantMap& arguments = {});
  QCoro::Task<QVariant> pushNamedForResult(const QString& name, const QVariantMap& arguments = {});
  void push(QWidget* page, const QString& name = {});
  QCoro::Task<QVariant> pushForResult(QWidget* page, const QString& name = {});
  void pushReplacementNamed(const QString& name, const QVariantMap& arguments = {});
  // Replaces the whole stack with the named route.
  void replaceAll(const QString& name, const QVariantMap& arguments = {});
  // Closes the topmost route (a page or a page's dialog), handing `result` to whoever waits for it.
  void pop(const QVariant& result = {});
  bool canPop() const { return m_routes.size() > 1; }
  // Closes routes until only the first page remains.
  void popToFirst();
  // Closes the route that shows `page` (a page or a dialog), wherever it stands.
  void remove(QWidget* page, const QVariant& result = {});

  // --- dialogs
  QCoro::Task<QVariant> showDialog(QWidget* content, DialogOptions options);
  void openDialog(QWidget* content, DialogOptions options);

  // --- what is shown (the window's dialogs aside, unless said)
  QString currentRouteName() const;
  QVariantMap currentArguments() const;
  bool isDialogOnTop() const;
  bool hasWindowDialog() const;
  // Whether `page` is still on the stack or among the window's dialogs: what
  // "the screen is still shown" means.
  bool isShown(const QWidget* page) const;
  int depth() const { return static_cast<int>(m_routes.size()); }
  QWidget* topPage() const;
  QStringList routeNames() const;

 signals:
  // After every change of the stack.
  void stackChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct TableEntry {
    QString name;
    RouteFactory build;
    Transition transition;
  };
  struct Route {
    QString name;
    QVariantMap arguments;
    QPointer<QWidget> widget;  // the page, or the dialog overlay
    bool isDialog = false;
    std::shared_ptr<RouteResult> result;
    Transition transition = Transition::SlideFromRight;

    // Whether this route shows `page`, as its page or as its dialog's content.
    bool shows(const QWidget* page) const;
  };

  QWidget* build(const QString& name, const QVariantMap& arguments);
  Transition transitionOf(const QString& name) const;
  std::shared_ptr<RouteResult> pushPage(QWidget* page, const QString& name, const QVariantMap& arguments);
  std::shared_ptr<RouteResult> pushRoute(Route route, bool ownedByWindow);
  // Takes the route at `index` off the stack; the topmost page goes out moving when it can.
  void closeRoute(size_t index, const QVariant& result);
  // Hands over the route's result; its widget goes, or stays shown until the movement under way ends.
  void dispose(Route& route, const QVariant& result, bool keepShownWhileMoving);
  static QCoro::Task<QVariant> awaitResult(std::shared_ptr<RouteResult> result);

  // Whether pages move at all here, and whether a page coming in would move over anything.
  bool movesPages() const;
  bool canMove() const;
  bool isShowingAnything() const;
  void startTransition(QWidget* page, Transition kind, PageTransition::Direction direction);
  void finishTransition();
  // After a movement (or a change without one): what left the stack goes, the rest is laid out.
  void settle();
  void showTopmost();
  // The keyboard of a widget that goes out of sight waits on the navigator
  // itself, so that Qt does not hand it on to whatever follows in Tab order
  // (the next page's Back button).
  void releaseFocusFrom(const QWidget* widget);
  // Hands the keyboard to the route on top when it is not the one that had it.
  void focusTopmost();

  std::vector<TableEntry> m_table;
  RouteFactory m_unknownRoute;
  std::vector<Route> m_routes;         // pages and the dialogs they opened, bottom to top
  std::vector<Route> m_windowDialogs;  // above every page, bottom to top
  std::chrono::milliseconds m_transitionDuration{0};
  QPointer<PageTransition> m_transition;
  std::vector<QPointer<QWidget>> m_retiring;  // off the stack, shown until the movement ends
  std::vector<QPointer<QWidget>> m_covered;   // on the stack, shown until the page coming in stands
  QPointer<QWidget> m_focusedTop;             // the route widget last given the keyboard
};
