// The events the engine thread handles and their payloads: mouse events
// (with the action that applies when no object takes them), frame captures,
// dialogs, slide lists from the loader, open and seek requests and pause.
// The main thread (or the loader) makes a payload and posts it to the
// engine's queue; from then on only the engine thread touches it.
#pragma once

#include <cstdint>

#include "foundation/ini_file.h"
#include "foundation/ref.h"
#include "model/objects/slide_mouse_event.h"
#include "model/objects/zol_action_info.h"
#include "package/file_accessor.h"

namespace zol {

// The event numbers stay as the viewer and the loader post them.
enum class TEngineRequest : int32_t {
  Mouse = 11,
  Capture = 13,
  CloseDialog = 15,
  ShowHelp = 16,
  SlideList = 101,
  OpenOrSeek = 102,
  SetPause = 103,
};

// An open (with a project) or a seek (position only). SEQUENCE numbers the
// main thread's requests; PAUSED is the pause state the engine applies once
// it has carried the request out.
class TOpenParams : public TRefObject {
 public:
  TOpenParams(int32_t sequence, double position, TRef<TFileAccessor> accessor = nullptr,
              TRef<TIniFile> project = nullptr)
      : sequence(sequence), position(position), accessor(std::move(accessor)), project(std::move(project)) {}

  bool IsSeek() const { return !project; }

  int32_t sequence;
  double position;  // ms
  TRef<TFileAccessor> accessor;
  TRef<TIniFile> project;
  bool paused = true;
};

class TModeData : public TRefObject {
 public:
  explicit TModeData(bool paused) : paused(paused) {}
  const bool paused;
};

// A mouse event in output pixels.
struct TMouseEvent {
  uint8_t modifiers = 0;
  int32_t x = 0;
  int32_t y = 0;
  TMouseEventKind kind = TMouseEventKind::Move;
  TMouseButton button = TMouseButton::None;
};

class TMouseData : public TRefObject {
 public:
  explicit TMouseData(TMouseEvent event, TZolActionInfo action = {})
      : event(event), action(std::move(action)) {}

  const TMouseEvent event;
  const TZolActionInfo action;  // runs when no object takes the event
};

}  // namespace zol
