// A pointer into a device memory mapping: reads and writes through it reach
// the device, so code keeps the form *reg = value, *reg |= bits, p[i].
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/pci/io.h"

namespace platform {

template <class T>
class MmioPtr {
  static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4);

 public:
  class Ref {
   public:
    explicit Ref(volatile void* a) : a_(a) {}
    operator T() const { return static_cast<T>(mmioRead(a_, sizeof(T))); }
    Ref& operator=(T v) {
      mmioWrite(a_, static_cast<uint32_t>(v), sizeof(T));
      return *this;
    }
    Ref& operator|=(T v) { return *this = static_cast<T>(T(*this) | v); }
    Ref& operator&=(T v) { return *this = static_cast<T>(T(*this) & v); }

   private:
    volatile void* a_;
  };

  MmioPtr() = default;
  explicit MmioPtr(volatile void* address) : a_(static_cast<volatile uint8_t*>(address)) {}
  Ref operator*() const { return Ref(a_); }
  Ref operator[](ptrdiff_t i) const { return Ref(a_ + i * static_cast<ptrdiff_t>(sizeof(T))); }
  MmioPtr operator+(ptrdiff_t i) const { return MmioPtr(a_ + i * static_cast<ptrdiff_t>(sizeof(T))); }
  volatile void* get() const { return a_; }
  explicit operator bool() const { return a_ != nullptr; }

 private:
  volatile uint8_t* a_ = nullptr;
};

}  // namespace platform
