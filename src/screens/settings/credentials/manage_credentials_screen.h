#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "api/auth_api.h"
#include "navigation/page.h"
#include "records/saved_account_model.h"
#include "support/async.h"

class PageBar;
class ProgressRing;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;
class SavedAccountCardDelegate;
class SavedAccountListModel;

// The saved credentials of other applications: their list, opening one
// through its login address in the browser, and adding, editing and removing
// them. Each successful change loads the list again and then tells the rest
// of the client (the chat list's account switch) that the accounts changed.
class ManageCredentialsScreen : public Page {
  Q_OBJECT
 public:
  explicit ManageCredentialsScreen(QWidget* parent = nullptr);

  const QList<SavedAccountModel>& savedAccounts() const { return m_savedAccounts; }
  bool isLoading() const { return m_isLoading; }
  const std::optional<QString>& errorMessage() const { return m_errorMessage; }

  QCoro::Task<> fetchSavedAccounts();
  QCoro::Task<> launchAccount(SavedAccountModel account);
  void showAddAccountDialog();
  void showEditAccountDialog(const SavedAccountModel& account);
  QCoro::Task<> removeAccount(SavedAccountModel account);

  PageBar* bar() const { return m_bar; }
  QListView* listView() const { return m_list; }
  SavedAccountCardDelegate* cardDelegate() const { return m_delegate; }
  QToolButton* addButton() const { return m_add; }
  QPushButton* retryButton() const { return m_retry; }
  QLabel* errorText() const { return m_errorText; }
  QLabel* emptyText() const { return m_empty; }
  // The part of the body shown now.
  QWidget* shownBody() const;

 signals:
  // A load of the list ended (whatever its outcome, also when the screen was closed meanwhile).
  void loadFinished();
  // A launch, save or removal ended.
  void changeFinished();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum class Change { Add, Update, Remove };
  QCoro::Task<> saveAccount(SaveAccountRequest body, Change change);
  // The end of a change; static, since the screen may have gone meanwhile.
  static QCoro::Task<> finishChange(LifetimeGuard<ManageCredentialsScreen> self, QJsonValue answer, Change change);
  void failChange(const QString& message);
  void refresh();
  void applyLayout();

  QList<SavedAccountModel> m_savedAccounts;
  bool m_isLoading = true;
  std::optional<QString> m_errorMessage;

  PageBar* m_bar;
  QStackedWidget* m_body;
  ProgressRing* m_progress;
  QWidget* m_errorView;
  QLabel* m_errorIcon;
  QLabel* m_errorText;
  QPushButton* m_retry;
  QLabel* m_empty;
  QListView* m_list;
  SavedAccountListModel* m_model;
  SavedAccountCardDelegate* m_delegate;
  QToolButton* m_add;
};
