#pragma once

// The saved-credentials screen on a shown navigator against the fake backend,
// with the signed-in user's applications and saved accounts set up there.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "hub/chat_stream_service.h"
#include "lists/saved_account_card_delegate.h"
#include "session/saved_accounts.h"
#include "settings/credentials/account_form_dialog.h"
#include "settings/credentials/credential_field.h"
#include "settings/credentials/manage_credentials_screen.h"
#include "support/async.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/settings_screen_test.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/page_bar.h"

using namespace std::chrono_literals;

class CredentialsTest : public SettingsScreenTest {
 protected:
  void SetUp() override {
    SettingsScreenTest::SetUp();
    userId = signIn();
  }

  qint64 addApplication(const QString& name, const QString& loginUrl = QStringLiteral("https://mail.example/login"),
                        const QString& logo = {}) {
    return state().credentials.addApplication({0, name, loginUrl, QStringLiteral("Web"), logo}).id;
  }
  qint64 saveAccount(qint64 appId, const QString& nickname, const QString& username, const QString& password) {
    return state().credentials.save({0, userId, appId, nickname, username, password}).id;
  }

  // Shows the screen in a window of `size` and lets its first load end.
  void open(QSize size = {420, 800}) {
    navigator->resize(size);
    navigator->show();
    screen = new ManageCredentialsScreen;
    loads = std::make_unique<QSignalSpy>(screen.data(), &ManageCredentialsScreen::loadFinished);
    changes = std::make_unique<QSignalSpy>(screen.data(), &ManageCredentialsScreen::changeFinished);
    navigator->push(screen, QStringLiteral("/manage_credentials"));
    ASSERT_TRUE(waitUntil([this] { return loads->count() >= 1; }));
  }

  // The answer the service gives `path` next time.
  void answerOnce(const QString& path, int status, const QByteArray& body) {
    backend().injectFault(path, fake::Fault::answer(status, body));
  }

  // Clicks the card of `row`: on its edit or remove button, or elsewhere.
  enum class Part { Card, Edit, Remove };
  void click(int row, Part part) {
    QListView* list = screen->listView();
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    const SavedAccountCardDelegate::Geometry parts = screen->cardDelegate()->geometryFor(rect, false);
    const QPoint at = part == Part::Edit     ? parts.edit.center()
                      : part == Part::Remove ? parts.remove.center()
                                             : QPoint(parts.card.center().x(), parts.card.top() + 20);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  }

  QString userId;
  LogCapture log;
  QPointer<ManageCredentialsScreen> screen;
  std::unique_ptr<QSignalSpy> loads;
  std::unique_ptr<QSignalSpy> changes;
};
