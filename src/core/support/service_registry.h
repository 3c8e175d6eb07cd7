#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

// The dependency registry of long-lived services and platform facilities.
// The first registration of a type wins; later ones are discarded.
class ServiceRegistry {
 public:
  static ServiceRegistry& instance();

  // Takes `service` when no T is registered yet; returns whether it was taken.
  template <typename T>
  bool put(std::unique_ptr<T> service) {
    auto [it, inserted] = m_services.try_emplace(std::type_index(typeid(T)));
    if (inserted) it->second = std::shared_ptr<T>(std::move(service));
    return inserted;
  }

  // The registered T, or nullptr.
  template <typename T>
  T* find() const {
    auto it = m_services.find(std::type_index(typeid(T)));
    return it == m_services.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  template <typename T>
  bool contains() const {
    return find<T>() != nullptr;
  }

  // Forgets every registration (tests start each case from an empty registry).
  void clear() { m_services.clear(); }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> m_services;
};
