// What the file-access layer knows of decoded pictures: an opaque store of
// pixels (the picture subsystem derives its bitmap stores from it) and the
// orientation fix a show may ask for a picture. A store is shared by every
// object showing the same file, so it also carries the list of things other
// layers hang on the picture (the drawer's textures), freed with it. Any
// thread: the attachment list has its own lock.
#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

#include "foundation/ref.h"
#include "foundation/ref_object.h"

namespace zol {

class TImageStore : public TRefObject {
 public:
  // Adds OBJECT to the picture's attachments.
  void Attach(TRef<TRefObject> object) {
    std::lock_guard guard(attachmentLock_);
    attachments_.push_back(std::move(object));
  }
  // The first attachment of type T for which MATCH answers true; none else.
  template <class T, class Match>
  TRef<T> FindAttachment(Match&& match) {
    std::lock_guard guard(attachmentLock_);
    for (const TRef<TRefObject>& object : attachments_)
      if (auto* found = dynamic_cast<T*>(object.get()); found && match(*found)) return TRef<T>(found);
    return nullptr;
  }
  // Takes every attachment of type T for which MATCH answers true out of the
  // list and hands them to the caller (who frees them where it is safe to).
  template <class T, class Match>
  std::vector<TRef<T>> DetachAttachments(Match&& match) {
    std::vector<TRef<T>> taken;
    std::lock_guard guard(attachmentLock_);
    std::erase_if(attachments_, [&](const TRef<TRefObject>& object) {
      auto* found = dynamic_cast<T*>(object.get());
      if (!found || !match(*found)) return false;
      taken.emplace_back(found);
      return true;
    });
    return taken;
  }

 protected:
  void Dispose() override {
    std::vector<TRef<TRefObject>> attachments;
    {
      std::lock_guard guard(attachmentLock_);
      attachments.swap(attachments_);
    }
    attachments.clear();  // outside the lock: an attachment may look at the list as it goes
    TRefObject::Dispose();
  }

 private:
  std::mutex attachmentLock_;  // guards attachments_
  std::vector<TRef<TRefObject>> attachments_;
};

// A turn a picture needs before it is shown, in EXIF orientation codes.
enum class TImageTransform {
  Rotate180 = 3,     // upside down
  QuarterRight = 6,  // the stored picture must turn 90° clockwise
  QuarterLeft = 8,   // the stored picture must turn 90° counter-clockwise
};

}  // namespace zol
