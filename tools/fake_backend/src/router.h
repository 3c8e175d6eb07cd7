#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "backend_state.h"
#include "recorded_request.h"
#include "reply.h"

namespace fake {

// One request on its way through an endpoint.
struct Call {
  const RecordedRequest& request;
  BackendState& state;
  QString tail;            // the id or file path after the route's prefix
  User* caller = nullptr;  // the token's user, on routes that take a Bearer token
};

enum class Access { Open, Bearer };
using Handler = std::function<Reply(Call&)>;

struct Route {
  Access access = Access::Open;
  Handler handler;
};

// Finds the endpoint of a method and path: exact paths, paths that end in one
// id segment, and whole trees below a prefix.
class Router {
 public:
  void add(const QString& method, const QString& path, Access access, Handler handler);
  // `prefix` + "/" + one non-empty segment, which the call gets as its tail.
  void addWithId(const QString& method, const QString& prefix, Access access, Handler handler);
  // `prefix` + "/" + anything, which the call gets as its tail.
  void addTree(const QString& method, const QString& prefix, Access access, Handler handler);

  struct Match {
    const Route* route = nullptr;
    QString tail;
    bool pathKnown = false;  // some method is served on this path
  };
  Match match(const QString& method, const QString& path) const;

 private:
  using Table = std::unordered_map<QString, std::unordered_map<QString, Route>>;  // path → method → route
  static const Route* lookUp(const Table& table, const QString& key, const QString& method, bool* known);

  Table m_exact;
  Table m_withId;
  Table m_trees;
};

}  // namespace fake
