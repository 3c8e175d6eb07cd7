/*
 * Keeps three tables of routes and tries them from the narrowest to the widest: the exact path, a
 * prefix with one segment, a prefix with any remainder. When a table knows the path but not the
 * method, the search goes on, and pathKnown tells the caller about it.
 */
#include "router.h"

namespace fake {

void Router::add(const QString& method, const QString& path, Access access, Handler handler) {
  m_exact[path][method] = {access, std::move(handler)};
}

void Router::addWithId(const QString& method, const QString& prefix, Access access, Handler handler) {
  m_withId[prefix][method] = {access, std::move(handler)};
}

void Router::addTree(const QString& method, const QString& prefix, Access access, Handler handler) {
  m_trees[prefix][method] = {access, std::move(handler)};
}

// Sets `known` but never clears it, so one flag can collect the findings of several tables.
const Route* Router::lookUp(const Table& table, const QString& key, const QString& method, bool* known) {
  const auto path = table.find(key);
  if (path == table.end()) return nullptr;
  *known = true;
  const auto route = path->second.find(method);
  return route == path->second.end() ? nullptr : &route->second;
}

Router::Match Router::match(const QString& method, const QString& path) const {
  Match match;
  if ((match.route = lookUp(m_exact, path, method, &match.pathKnown))) return match;
  const qsizetype lastSlash = path.lastIndexOf(QLatin1Char('/'));
  // "/a/b/7" splits into the prefix "/a/b" and the tail "7"; a path ending in "/" has no segment
  // to offer.
  if (lastSlash > 0 && lastSlash + 1 < path.size()) {
    if ((match.route = lookUp(m_withId, path.left(lastSlash), method, &match.pathKnown))) {
      match.tail = path.mid(lastSlash + 1);
      return match;
    }
  }
  for (const auto& [prefix, methods] : m_trees) {
    // The added slash keeps the prefix "/files" from matching "/filesystem".
    if (!path.startsWith(prefix + QLatin1Char('/'))) continue;
    match.pathKnown = true;
    if (const auto route = methods.find(method); route != methods.end()) {
      match.route = &route->second;
      match.tail = path.mid(prefix.size() + 1);
      return match;
    }
  }
  return match;
}

}  // namespace fake
