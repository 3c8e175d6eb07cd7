/*
 * Fills a SavedAccountListModel through setAccounts and checks what a view gets back as row
 * counts, role data and notifications. The tests vary three optional texts per account while a
 * helper keeps the id, password and addresses fixed. Signals are recorded in one test, present and
 * absent fields are read in another, and the last scans role numbers for the fixed secret.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "core/lists/model_signals.h"
#include "lists/saved_account_list_model.h"
#include "support/qt_printers.h"

namespace {

// Passing {} gives an empty optional, so savedAccount({}, {}, {}) is an account whose three texts
// are absent, not blank.
SavedAccountModel savedAccount(std::optional<QString> appName, std::optional<QString> nickname,
                               std::optional<QString> username) {
  // The password text is repeated inside loginUrl, so one search for "hunter2" catches a leak of
  // either field.
  return SavedAccountModel{.id = 7,
                           .appName = std::move(appName),
                           .nickname = std::move(nickname),
                           .username = std::move(username),
                           .password = QStringLiteral("hunter2-secret"),
                           .loginUrl = QStringLiteral("https://mail.example/login?p=hunter2-secret"),
                           .logoUrl = QStringLiteral("https://mail.example/logo.png")};
}

}  // namespace

TEST(SavedAccountListModelTest, ListsTheAccountsInTheServicesOrderAndResetsOnEachNewList) {
  SavedAccountListModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.setAccounts({savedAccount(QStringLiteral("Mail"), {}, {}), savedAccount(QStringLiteral("Bank"), {}, {})});
  // Attached after the first setAccounts, so that call's reset is not recorded and exactly one
  // "reset" is expected below.
  ModelSignals recorded(model);

  model.setAccounts({savedAccount(QStringLiteral("Shop"), {}, {})});

  EXPECT_EQ(recorded.take(), QStringList({QStringLiteral("reset")}));
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.index(0).data(SavedAccountListModel::AppNameRole).toString(), QStringLiteral("Shop"));
  EXPECT_EQ(model.accountAt(0).appName, QStringLiteral("Shop"));
  // The list is flat: a row used as a parent has no children.
  EXPECT_EQ(model.rowCount(model.index(0)), 0);
}

TEST(SavedAccountListModelTest, ShowsEachFieldUnderItsRoleAndFallsBackForAbsentOnes) {
  SavedAccountListModel model;
  model.setAccounts({savedAccount(QStringLiteral("Mail"), QStringLiteral("Work"), QStringLiteral("ann@mail.example")),
                     savedAccount({}, {}, {})});

  const QModelIndex full = model.index(0);
  EXPECT_EQ(full.data(Qt::DisplayRole).toString(), QStringLiteral("Mail"));
  EXPECT_EQ(full.data(SavedAccountListModel::NicknameRole).toString(), QStringLiteral("Work"));
  EXPECT_EQ(full.data(SavedAccountListModel::UsernameRole).toString(), QStringLiteral("ann@mail.example"));
  EXPECT_EQ(full.data(SavedAccountListModel::LogoUrlRole).toString(), QStringLiteral("https://mail.example/logo.png"));

  const QModelIndex bare = model.index(1);
  EXPECT_EQ(bare.data(SavedAccountListModel::AppNameRole).toString(), QStringLiteral("Unknown App"));
  EXPECT_EQ(bare.data(SavedAccountListModel::NicknameRole).toString(), QString());
  EXPECT_EQ(bare.data(SavedAccountListModel::UsernameRole).toString(), QString());
}

// The rows are painted and read by views and item testers; neither the password
// nor the login address that may carry it is handed out under any role.
TEST(SavedAccountListModelTest, HandsNoPasswordOrLoginAddressToAView) {
  SavedAccountListModel model;
  model.setAccounts({savedAccount(QStringLiteral("Mail"), QStringLiteral("Work"), QStringLiteral("ann"))});
  const QModelIndex row = model.index(0);
  // Runs from Qt::DisplayRole (0) to eight past LogoUrlRole, so roles numbered just after the last
  // one are scanned too.
  for (int role = 0; role <= SavedAccountListModel::LogoUrlRole + 8; ++role)
    EXPECT_FALSE(row.data(role).toString().contains(QStringLiteral("hunter2"))) << "role " << role;
  // With one account, row 1 is past the end and must yield an invalid variant.
  EXPECT_FALSE(model.index(1).data(Qt::DisplayRole).isValid());
}
