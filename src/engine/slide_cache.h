// TSlideCache: the loaded slides around the play position: the slide playing
// now and the next ones (a window of 1 to 3 slides), each in a draw
// container. The slide loader calls Update every 10 ms with the show time;
// each call frees what fell behind the window and loads at most one slide,
// so the slide playing now comes first and the look-ahead later. Owned by
// the loader and used on its thread; the containers it hands out through
// the listener are shared with the engine thread.
#pragma once

#include <functional>
#include <vector>

#include "engine/draw_container.h"
#include "engine/slide_producer.h"
#include "foundation/ref.h"

namespace zol {

class TSlideCache : public TRefObject {
 public:
  static constexpr int kMaxWindow = 3;
  // Told the containers held after every change, lowest index first.
  using TListener = std::function<void(const std::vector<TRef<TDrawContainer>>& containers)>;

  // Slides of PRODUCER, WINDOW (clamped to 1 .. 3) at a time.
  explicit TSlideCache(TRef<TSlideProducer> producer, int window = kMaxWindow);

  void SetListener(TListener listener) { listener_ = std::move(listener); }
  // Keeps the window at show time TIME filled: frees the containers outside
  // it (while two or more are held) and loads the lowest missing slide of
  // it. Whether a slide was loaded.
  bool Update(double time);
  // Frees every container.
  void Clear();

  int Window() const { return window_; }
  const std::vector<TRef<TDrawContainer>>& Containers() const { return containers_; }
  // The container of slide INDEX, none when it is not held.
  TDrawContainer* Find(int index) const;
  TSlideProducer& Producer() const { return *producer_; }

 protected:
  void Dispose() override;

 private:
  TRef<TDrawContainer> Load(int index);
  void Remove(size_t position);
  void Notify();

  TRef<TSlideProducer> producer_;
  std::vector<TRef<TDrawContainer>> containers_;  // sorted by index, at most kMaxWindow
  int window_;
  TListener listener_;
};

}  // namespace zol
