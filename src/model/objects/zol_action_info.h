// TZolActionInfo: an action a show asks for (a click on an object, a key, the
// navigation panel): what to do, with a number or a text for the actions
// that take one, and the reader of the action keywords written in project
// texts ("nextslide", "gotoslide(3)", "runapp("...")"). Plain value; the
// parser is a pure function, any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zol {

// The action codes are shared by the engine, the main window and the
// navigation panel, so they stay as numbered.
enum class TActionCode : uint8_t {
  None = 0,
  Exit = 1,
  PrevSlide = 2,
  NextSlide = 3,
  Help = 4,
  Pause = 5,
  Print = 6,
  GotoSlide = 7,  // number: 1-based slide, 0 the first, -1 with text = a slide id
  OpenWebsite = 8,
  WriteEmail = 9,
  RunApp = 10,
  RunAppAndExit = 11,
  RunPresentation = 12,
  Stop = 13,
  RunPresentationAndReturn = 14,
  OpenDialog = 15,
  CloseDialog = 16,
  SaveSlide = 17,
  ChangePrinter = 18,
  GotoTime = 19,        // number: show time in ms (navigation panel)
  PanelTookMouse = 20,  // the navigation panel handled the mouse event
};

struct TZolActionInfo {
  TActionCode code = TActionCode::None;
  int32_t number = 0;
  std::string text;

  explicit operator bool() const { return code != TActionCode::None; }
  friend bool operator==(const TZolActionInfo&, const TZolActionInfo&) = default;
};

// The action TEXT names: a whole keyword ("exit", "nextslide", ... in any
// letter case) or a keyword with an argument ("gotoslide(4)",
// "openwebsite("https://...")"); anything else is no action.
TZolActionInfo ParseAction(std::string_view text);

}  // namespace zol
