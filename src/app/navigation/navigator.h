#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <qcoro/qcorotask.h>

class RouteResult;

// The application's navigator: a stack of pages and dialogs shown inside one
// view of the main window, reached by route name (with an argument map) or by
// pushing a page directly. Only the topmost page is visible; a dialog covers
// the page beneath it with a barrier.
class Navigator : public QWidget {
  Q_OBJECT
 public:
  using RouteFactory = std::function<QWidget*(const QVariantMap& arguments)>;

  struct DialogOptions {
    bool barrierDismissible = true;  // a click on the barrier or Esc closes it
    QString name;                    // route name of the dialog, usually empty
  };

  explicit Navigator(QWidget* parent = nullptr);
  ~Navigator() override;

  // The application's navigator (the one created last that still lives).
  static Navigator* instance();

  // --- route table
  void addRoute(const QString& name, RouteFactory factory);
  void setUnknownRoute(RouteFactory factory);
  bool hasRoute(const QString& name) const;

  // --- moving between pages
  void pushNamed(const QString& name, const QVariantMap& arguments = {});
  QCoro::Task<QVariant> pushNamedForResult(const QString& name, const QVariantMap& arguments = {});
  void push(QWidget* page, const QString& name = {});
  QCoro::Task<QVariant> pushForResult(QWidget* page, const QString& name = {});
  void pushReplacementNamed(const QString& name, const QVariantMap& arguments = {});
  // Replaces the whole stack with the named route.
  void replaceAll(const QString& name, const QVariantMap& arguments = {});
  // Closes the topmost route (page or dialog), handing `result` to whoever waits for it.
  void pop(const QVariant& result = {});
  bool canPop() const { return m_routes.size() > 1; }
  // Closes routes until only the first page remains.
  void popToFirst();
  // Closes the route that shows `page` (a page or a dialog), wherever it stands.
  void remove(QWidget* page, const QVariant& result = {});

  // --- dialogs
  QCoro::Task<QVariant> showDialog(QWidget* content, DialogOptions options);
  void openDialog(QWidget* content, DialogOptions options);

  // --- what is shown
  QString currentRouteName() const;
  QVariantMap currentArguments() const;
  bool isDialogOnTop() const;
  // Whether `page` is still on the stack: what "the screen is still shown" means.
  bool isShown(const QWidget* page) const;
  int depth() const { return static_cast<int>(m_routes.size()); }
  QWidget* topPage() const;
  QStringList routeNames() const;

 signals:
  // After every change of the stack.
  void stackChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Route {
    QString name;
    QVariantMap arguments;
    QPointer<QWidget> widget;  // the page, or the dialog overlay
    bool isDialog = false;
    std::shared_ptr<RouteResult> result;
  };

  QWidget* build(const QString& name, const QVariantMap& arguments);
  std::shared_ptr<RouteResult> pushRoute(QWidget* widget, const QString& name, const QVariantMap& arguments, bool isDialog);
  void dispose(Route& route, const QVariant& result);
  void showTopmost();
  static QCoro::Task<QVariant> awaitResult(std::shared_ptr<RouteResult> result);

  std::vector<std::pair<QString, RouteFactory>> m_table;
  RouteFactory m_unknownRoute;
  std::vector<Route> m_routes;
};
