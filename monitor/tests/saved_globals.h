// Test helper: the globals a fixture sets, put back as they were when the
// helper goes (after TearDown when it is a member of the fixture), so the
// next test in the same process starts from the program's own state.
#pragma once
#include <algorithm>
#include <atomic>
#include <iterator>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace monitor_test {

class SavedGlobals {
 public:
  SavedGlobals() = default;
  SavedGlobals(const SavedGlobals&) = delete;
  SavedGlobals& operator=(const SavedGlobals&) = delete;
  ~SavedGlobals() { restore(); }

  // Each global's present value, to put back.
  template <class... T>
  void keep(T&... globals) {
    (keepOne(globals), ...);
  }
  // Keeps the global, then sets it.
  template <class T, class U>
  void set(T& global, U&& value) {
    keepOne(global);
    global = std::forward<U>(value);
  }
  // Every kept global back, the last kept first; nothing is kept afterwards.
  void restore() {
    while (!undo_.empty()) {
      std::function<void()> back = std::move(undo_.back());
      undo_.pop_back();
      back();
    }
  }

 private:
  template <class T>
  struct IsAtomic : std::false_type {};
  template <class T>
  struct IsAtomic<std::atomic<T>> : std::true_type {};

  template <class T>
  void keepOne(T& global) {
    if constexpr (IsAtomic<T>::value) {
      undo_.push_back([&global, was = global.load()] { global.store(was); });
    } else if constexpr (std::is_array_v<T> && std::is_trivially_copyable_v<T>) {
      std::vector<unsigned char> was(sizeof global);
      std::memcpy(was.data(), &global, sizeof global);
      undo_.push_back([&global, was = std::move(was)] { std::memcpy(&global, was.data(), sizeof global); });
    } else if constexpr (std::is_array_v<T>) {
      static_assert(std::rank_v<T> == 1, "a table of plain values or a row of records");
      std::vector<std::remove_extent_t<T>> was(std::begin(global), std::end(global));
      undo_.push_back([&global, was = std::move(was)] { std::copy(was.begin(), was.end(), std::begin(global)); });
    } else {
      undo_.push_back([&global, was = global] { global = was; });
    }
  }

  std::vector<std::function<void()>> undo_;
};

}  // namespace monitor_test
