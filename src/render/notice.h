// TNotice: the one callback style of the render layers: a plain function and
// the context it is called with, told about a sender (the device object whose
// device went, the renderer just created, the screen that lost its
// renderer). A small value; raised on the thread that raises it, under
// whatever lock that thread holds, so a notice must not block.
#pragma once

#include <type_traits>

namespace zol {

template <class TSender>
class TNotice {
 public:
  using TProc = void (*)(void* context, TSender* sender);

  constexpr TNotice() = default;
  constexpr TNotice(TProc proc, void* context) : proc_(proc), context_(context) {}

  // A notice that calls OWNER's member METHOD, with the sender when METHOD
  // takes one: TNotice<T3DDeviceObject>::To<&TVertexBuffer::Reset>(this).
  template <auto Method, class TOwner>
  static constexpr TNotice To(TOwner* owner) {
    return TNotice(
        [](void* context, TSender* sender) {
          auto* o = static_cast<TOwner*>(context);
          if constexpr (std::is_invocable_v<decltype(Method), TOwner*, TSender*>)
            (o->*Method)(sender);
          else
            (o->*Method)();
        },
        owner);
  }

  explicit operator bool() const { return proc_ != nullptr; }
  void Raise(TSender* sender) const {
    if (proc_) proc_(context_, sender);
  }
  bool operator==(const TNotice&) const = default;

 private:
  TProc proc_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace zol
