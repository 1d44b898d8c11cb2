// A slide's mouse handling: buttons and texts with an action light up and
// give their action on a completed click, other objects give theirs on a
// click too, clicks pass through objects that let them, and the action
// keyword reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/objects/zol_action_info.h"
#include "picture_test_support.h"

namespace zol {
namespace {

using test::Key;
using test::Obj;
using test::ThemeText;
using test::TPictureRig;

// The centre of the 1000 x 800 slide, where the button sits.
constexpr TPointF kOnButton{500, 400};
// Inside the box, whose centre is the slide centre moved by -350, -250.
constexpr TPointF kOnBox{150, 150};
// Near the bottom right corner, away from both objects.
constexpr TPointF kNowhere{990, 790};

// One call of the slide's MouseEvent; modifiers default to none and the button to the left one.
struct TEvent {
  TMouseEventKind kind;
  TPointF point;
  uint8_t modifiers = 0;
  TMouseButton button = TMouseButton::Left;
};

TEvent Down(TPointF p, TMouseButton button = TMouseButton::Left) {
  // A press carries the left-button modifier; a release carries none.
  return {TMouseEventKind::ButtonDown, p, modifier::kLeftButton, button};
}
TEvent Up(TPointF p, TMouseButton button = TMouseButton::Left) {
  return {TMouseEventKind::ButtonUp, p, 0, button};
}
TEvent Move(TPointF p, uint8_t modifiers = 0) {
  // A move has no button; its modifiers say which buttons or keys are held.
  return {TMouseEventKind::Move, p, modifiers, TMouseButton::None};
}

// A slide with a 120 x 40 button "B" in its middle whose action is
// BUTTONACTION, and a 100 x 100 box "X" at the top left whose action is
// "gotoslide(3)", plus EXTRA objects.
class SlideMouse : public ::testing::Test {
 protected:
  test::TPictureKindsScope kinds_;

  std::unique_ptr<TPictureRig> Rig(const std::string& buttonAction, const std::string& extra = "") {
    auto rig = std::make_unique<TPictureRig>(
        std::vector<std::pair<std::string, std::string>>{{"Buttons\\aqua\\btn.ini", ThemeText(120, 40)}});
    // The button scales with the slide's height: ScaleX 5 of 800 is its 40.
    rig->Read(Obj("Button", "B", "Action=" + buttonAction + "\n", Key("ScaleX=5\nScaleY=5\n")) +
              Obj("Box", "X", "Size=100,100\nAction=gotoslide(3)\nFitMode=None\nPosMode=Absolute\n",
                  Key("Position=-350,-250\n")) +
              extra);
    rig->At(0);
    return rig;
  }
};

TEST_F(SlideMouse, ClickOnAButtonGivesItsActionOnRelease) {
  struct TCase {
    std::string name;
    std::vector<TEvent> events;
    std::string actions;  // per event: action code, "-" for none
    std::string hits;     // per event: B, X, S (the slide) or - for nothing
  };
  // The button gives its action only when a left press and a left release both land on it. Leaving
  // it, releasing elsewhere, a release without a press, or using the right button give nothing.
  // The box gives its action with either button. Once the pointer has left the button, the hit is
  // the slide itself.
  const TCase cases[] = {
      {"click", {Down(kOnButton), Up(kOnButton)}, "-3", "BB"},
      {"move out before release", {Down(kOnButton), Move(kNowhere, 16), Up(kNowhere)}, "---", "BSS"},
      {"release elsewhere ends the press", {Down(kOnButton), Up(kNowhere), Up(kOnButton)}, "---", "BSB"},
      {"release without press", {Up(kOnButton)}, "-", "B"},
      {"right button",
       {Down(kOnButton, TMouseButton::Right), Up(kOnButton, TMouseButton::Right)},
       "--",
       "BB"},
      {"two clicks", {Down(kOnButton), Up(kOnButton), Down(kOnButton), Up(kOnButton)}, "-3-3", "BBBB"},
      {"box click", {Down(kOnBox), Up(kOnBox)}, "-7", "XX"},
      {"box with the right button",
       {Down(kOnBox, TMouseButton::Right), Up(kOnBox, TMouseButton::Right)},
       "-7",
       "XX"},
      {"pressed on the box, released on the button", {Down(kOnBox), Up(kOnButton)}, "--", "XB"},
  };
  for (const TCase& c : cases) {
    auto rig = Rig("nextslide");
    std::string actions, hits;
    for (const TEvent& e : c.events) {
      const TSlideMouseResult result = rig->slide->MouseEvent(e.modifiers, e.point, e.kind, e.button);
      // One character per event: the action's code as a number, or - when there is none.
      actions += result.action ? std::to_string(int(result.action.code)) : "-";
      // The slide itself reports as S, and an object by its name.
      hits += !result.hit ? "-" : result.hit == rig->slide.get() ? "S" : result.hit->Name();
      // The box's action carries the slide number 3 from gotoslide(3).
      if (result.action.code == TActionCode::GotoSlide) {
        EXPECT_EQ(result.action.number, 3);
      }
    }
    EXPECT_EQ(actions, c.actions) << c.name;
    EXPECT_EQ(hits, c.hits) << c.name;
  }
}

TEST_F(SlideMouse, ButtonStatesFollowTheMouse) {
  struct TCase {
    std::string action;
    TEvent event;
    int state;
  };
  // A hover gives state 1, and a held or pressed left button gives 2. A release over the button
  // gives 1, and leaving the button gives 0. A button without a parsed action never reacts.
  const TCase cases[] = {
      {"nextslide", Move(kOnButton), 1},
      {"nextslide", Move(kOnButton, modifier::kLeftButton), 2},
      {"nextslide", Down(kOnButton), 2},
      {"nextslide", Up(kOnButton), 1},
      {"nextslide", Move(kNowhere), 0},
      {"nextslide", Move(kOnButton, modifier::kShift), 0},  // other modifiers: no handling
      {"", Move(kOnButton), 0},                             // no action: no hover
      {"not an action", Move(kOnButton), 0},
  };
  for (const TCase& c : cases) {
    auto rig = Rig(c.action);
    auto& button = rig->Get<TZolButton>("B");
    // Starting each case from 2 shows that the event sets the state rather than leaving it
    // unchanged.
    button.SetButtonState(2);
    const TSlideMouseResult result =
        rig->slide->MouseEvent(c.event.modifiers, c.event.point, c.event.kind, c.event.button);
    EXPECT_EQ(button.ButtonState(), c.state) << c.action << " " << int(c.event.kind);
    if (c.event.modifiers == modifier::kShift) {
      // A move with shift held is not handled at all, so nothing is hit.
      EXPECT_EQ(result.hit, nullptr);
    }
  }
}

TEST_F(SlideMouse, TransparentObjectsLetClicksThrough) {
  for (bool transparent : {false, true}) {
    // Cover spans the whole slide and lies above the button.
    auto rig =
        Rig("nextslide",
            Obj("Box", "Cover", std::string("Size=1000,800\n") + (transparent ? "TranspForClick=1\n" : "")));
    rig->slide->MouseEvent(modifier::kLeftButton, kOnButton, TMouseEventKind::ButtonDown, TMouseButton::Left);
    const TSlideMouseResult result =
        rig->slide->MouseEvent(0, kOnButton, TMouseEventKind::ButtonUp, TMouseButton::Left);
    // With TranspForClick=1 the click passes through Cover to B; without it, Cover takes the click
    // and has no action.
    EXPECT_EQ(result.hit->Name(), transparent ? "B" : "Cover");
    EXPECT_EQ(result.action.code, transparent ? TActionCode::NextSlide : TActionCode::None);
  }
}

TEST_F(SlideMouse, DisabledHandlingHitsNothing) {
  auto rig = Rig("nextslide");
  // With mouse handling off, even a full click on the button hits nothing.
  rig->slide->SetMouseEnabled(false);
  rig->slide->MouseEvent(modifier::kLeftButton, kOnButton, TMouseEventKind::ButtonDown, TMouseButton::Left);
  const TSlideMouseResult result =
      rig->slide->MouseEvent(0, kOnButton, TMouseEventKind::ButtonUp, TMouseButton::Left);
  EXPECT_EQ(result.hit, nullptr);
  EXPECT_FALSE(result.action);
}

TEST(ActionKeywords, ParsedFromProjectTexts) {
  struct TCase {
    std::string text;
    TActionCode code;
    int32_t number;
    std::string argument;
  };
  // Keywords match in any letter case but must be the whole text, so a trailing space, extra
  // letters or an empty argument list give None. gotofirstslide is GotoSlide with number 0.
  // gotoslide takes a number; other text gives -1 with that text as the argument, and an empty or
  // unclosed list gives -1 with no text. Quoted arguments lose their quotes, and opendialog keeps
  // number 0 even when its argument is missing.
  const TCase cases[] = {
      {"exit", TActionCode::Exit, 0, ""},
      {"NextSlide", TActionCode::NextSlide, 0, ""},
      {"PREVSLIDE", TActionCode::PrevSlide, 0, ""},
      {"help", TActionCode::Help, 0, ""},
      {"pause", TActionCode::Pause, 0, ""},
      {"print", TActionCode::Print, 0, ""},
      {"stop", TActionCode::Stop, 0, ""},
      {"closedialog", TActionCode::CloseDialog, 0, ""},
      {"saveslide", TActionCode::SaveSlide, 0, ""},
      {"changeprinter", TActionCode::ChangePrinter, 0, ""},
      {"gotofirstslide", TActionCode::GotoSlide, 0, ""},
      {"gotoslide(4)", TActionCode::GotoSlide, 4, ""},
      {"GotoSlide(Intro)", TActionCode::GotoSlide, -1, "Intro"},
      {"gotoslide()", TActionCode::GotoSlide, -1, ""},
      {"gotoslide(", TActionCode::GotoSlide, -1, ""},
      {"openwebsite(\"https://example.org/A\")", TActionCode::OpenWebsite, 0, "https://example.org/A"},
      {"writeemail(\"me@example.org\")", TActionCode::WriteEmail, 0, "me@example.org"},
      {"runapp(\"notes.txt\")", TActionCode::RunApp, 0, "notes.txt"},
      {"runappandexit(\"a.exe\")", TActionCode::RunAppAndExit, 0, "a.exe"},
      {"runpresentation(\"Other.exe\")", TActionCode::RunPresentation, 0, "Other.exe"},
      {"RunPresentationAndReturn(\"Other.exe\")", TActionCode::RunPresentationAndReturn, 0, "Other.exe"},
      {"opendialog(\"Map\")", TActionCode::OpenDialog, 0, "Map"},
      {"opendialog(", TActionCode::OpenDialog, 0, ""},
      {"opendialog(\"\")", TActionCode::OpenDialog, 0, ""},
      {"exit ", TActionCode::None, 0, ""},
      {"exitnow", TActionCode::None, 0, ""},
      {"", TActionCode::None, 0, ""},
      {"nextslide()", TActionCode::None, 0, ""},
  };
  for (const TCase& c : cases) {
    const TZolActionInfo action = ParseAction(c.text);
    EXPECT_EQ(action.code, c.code) << c.text;
    EXPECT_EQ(action.number, c.number) << c.text;
    EXPECT_EQ(action.text, c.argument) << c.text;
  }
}

}  // namespace
}  // namespace zol
