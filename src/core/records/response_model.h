#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "support/ordered_json.h"

// The generic result of an operation with a payload of type T: a record with
// toJson(), or any value OrderedJson takes directly.
template <typename T>
struct ResponseModel {
  bool status = false;  // true when the operation succeeded
  std::optional<QString> message{};
  std::optional<QList<T>> dataList{};
  std::optional<T> data{};

  OrderedJson toJson() const {
    OrderedJson list;
    if (dataList) {
      list = OrderedJson::list();
      for (const T& item : *dataList) list.append(payload(item));
    }
    return OrderedJson::object()
        .add(QStringLiteral("status"), status)
        .add(QStringLiteral("data"), data ? payload(*data) : OrderedJson())
        .add(QStringLiteral("dataList"), std::move(list))
        .add(QStringLiteral("message"), message);
  }

 private:
  static OrderedJson payload(const T& value) {
    if constexpr (requires { value.toJson(); })
      return value.toJson();
    else
      return OrderedJson(value);
  }
};
