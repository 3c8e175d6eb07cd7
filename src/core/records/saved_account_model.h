/*
 * Describes a saved credential and an application as plain values whose members may each be
 * absent. Each type pairs its JSON keys with its members in visitFields, while fromJson and toJson
 * do the conversion.
 */
#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

#include "support/ordered_json.h"

// A saved credential of another application. It carries the password, so it
// is never logged.
struct SavedAccountModel {
  std::optional<qint64> id{};
  std::optional<qint64> appId{};
  std::optional<QString> appName{};
  std::optional<QString> appType{};
  std::optional<QString> nickname{};
  std::optional<QString> username{};
  std::optional<QString> password{};
  std::optional<QString> loginUrl{};
  std::optional<QString> logoUrl{};

  static SavedAccountModel fromJson(const QJsonObject& json);
  OrderedJson toJson() const;

  // Self is deduced, so a const record hands the visitor const members and a mutable one hands it
  // members it can assign. The password is passed like the rest, so whatever a visitor builds from
  // it must stay out of logs too.
  template <typename Self, typename Visitor>
  static void visitFields(Self& self, Visitor&& visit) {
    visit("id", self.id);
    visit("appId", self.appId);
    visit("appName", self.appName);
    visit("appType", self.appType);
    visit("nickname", self.nickname);
    visit("username", self.username);
    visit("password", self.password);
    visit("loginUrl", self.loginUrl);
    visit("logoUrl", self.logoUrl);
  }

  // Compares the members themselves, not the visitFields list; an absent nickname differs from one
  // holding "".
  bool operator==(const SavedAccountModel&) const = default;
};

// An application for which credentials can be saved.
struct applicationModel {
  std::optional<qint64> appId{};
  std::optional<QString> appName{};
  std::optional<QString> loginUrl{};
  std::optional<QString> appType{};
  std::optional<QString> logoUrl{};

  static applicationModel fromJson(const QJsonObject& json);
  OrderedJson toJson() const;

  // A member added above must be listed here as well, or visitors never see it although equality
  // does.
  template <typename Self, typename Visitor>
  static void visitFields(Self& self, Visitor&& visit) {
    visit("appId", self.appId);
    visit("appName", self.appName);
    visit("loginUrl", self.loginUrl);
    visit("appType", self.appType);
    visit("logoUrl", self.logoUrl);
  }

  bool operator==(const applicationModel&) const = default;
};
