// The show's key and mouse bindings: navigation keys, their switch, the
// modifier mask, F1's lock, the named mouse actions and screen-saver mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model_fixture.h"
#include "platform/virtual_key.h"
#include "shell/input_mapping.h"

namespace zol {
namespace {

namespace vk = platform::vk;
using test::MakeSource;

// The empty modifier mask.
constexpr uint8_t kNone = 0;

// An unbound key gives a default TZolActionInfo. The tests treat it as false, with code None and
// number 0.
TZolActionInfo KeyAction(const TInputMappingClass& map, uint8_t modifiers, uint16_t key,
                         TKeyEventKind kind = TKeyEventKind::Down) {
  const TKeyMap* found = map.LookupKey(modifiers, key, kind);
  return found ? found->Action() : TZolActionInfo{};
}

// The project holds the given [Main] lines and four slide times. The program path goes to the
// source and decides screen-saver mode.
TRef<TInputMappingClass> Mapping(std::string_view main, std::string program = "/opt/zol/zolviewer") {
  return MakeRef<TInputMappingClass>(
      *MakeSource("[Main]\n" + std::string(main) + "\n" + test::TimesSection({1000, 2000, 3000, 4000}),
                  std::move(program)));
}

// Ctrl+P pauses but P alone does nothing, and Shift+Right finds nothing. Win+Right and Right with
// the left button held still go to the next slide, so the Windows and mouse-button bits play no
// part in key lookup. End is expected to give GotoSlide 4 with these four times. Code 300 lies
// beyond the table and gives None.
TEST(InputMapping, KeysRunTheirActions) {
  struct TCase {
    const char* name;
    uint8_t modifiers;
    uint16_t key;
    TActionCode code;
    int number;
  };
  const std::vector<TCase> cases = {
      {"Esc", kNone, vk::kEscape, TActionCode::Exit, 0},
      {"Space", kNone, vk::kSpace, TActionCode::Pause, 0},
      {"Pause", kNone, vk::kPause, TActionCode::Pause, 0},
      {"media play", kNone, vk::kMediaPlayPause, TActionCode::Pause, 0},
      {"Ctrl+P", modifier::kCtrl, 'P', TActionCode::Pause, 0},
      {"P alone", kNone, 'P', TActionCode::None, 0},
      {"media stop", kNone, vk::kMediaStop, TActionCode::Stop, 0},
      {"Left", kNone, vk::kLeft, TActionCode::PrevSlide, 0},
      {"Up", kNone, vk::kUp, TActionCode::PrevSlide, 0},
      {"Page Up", kNone, vk::kPrior, TActionCode::PrevSlide, 0},
      {"browser back", kNone, vk::kBrowserBack, TActionCode::PrevSlide, 0},
      {"Right", kNone, vk::kRight, TActionCode::NextSlide, 0},
      {"Page Down", kNone, vk::kNext, TActionCode::NextSlide, 0},
      {"media next", kNone, vk::kMediaNext, TActionCode::NextSlide, 0},
      {"Shift+Right", modifier::kShift, vk::kRight, TActionCode::None, 0},
      {"Win+Right (not in the mask)", modifier::kWindows, vk::kRight, TActionCode::NextSlide, 0},
      {"left button held", modifier::kLeftButton, vk::kRight, TActionCode::NextSlide, 0},
      {"Home", kNone, vk::kHome, TActionCode::GotoSlide, 0},
      {"End", kNone, vk::kEnd, TActionCode::GotoSlide, 4},
      {"F1", kNone, vk::kF1, TActionCode::Help, 0},
      {"a key without binding", kNone, 'Q', TActionCode::None, 0},
      {"a code past the table", kNone, 300, TActionCode::None, 0},
  };
  // An empty [Main] leaves the default bindings checked here.
  TRef<TInputMappingClass> map = Mapping("");
  for (const TCase& c : cases) {
    const TZolActionInfo action = KeyAction(*map, c.modifiers, c.key);
    EXPECT_EQ(action.code, c.code) << c.name;
    EXPECT_EQ(action.number, c.number) << c.name;
  }
  // Bindings are for key down only.
  EXPECT_FALSE(KeyAction(*map, kNone, vk::kRight, TKeyEventKind::Up));
}

TEST(InputMapping, NavigationKeysAndF1FollowTheShow) {
  // With both options set, NavigationKeys is false. Right, Left, Space, Home, End and F1 then find
  // no action, while Escape still exits.
  TRef<TInputMappingClass> locked = Mapping("opt_synchpermitcontrol=0\nopt_lockf1=1");
  EXPECT_FALSE(locked->NavigationKeys());
  for (uint16_t key : {vk::kRight, vk::kLeft, vk::kSpace, vk::kHome, vk::kEnd, vk::kF1})
    EXPECT_FALSE(KeyAction(*locked, kNone, key)) << key;
  EXPECT_EQ(KeyAction(*locked, kNone, vk::kEscape).code, TActionCode::Exit);
}

TEST(InputMapping, MouseButtonsRunTheirNamedActions) {
  // Each option's value is an action's name. The left and right buttons act on button up, a left
  // button down with the left-button bit set finds nothing, and a double-click goes to slide 0.
  TRef<TInputMappingClass> map =
      Mapping("opt_leftmouse=Next slide\nopt_rightmouse=Prev. slide\nopt_dblclick=Go to first");
  EXPECT_EQ(map->LookupMouse(kNone, 5, 5, TMouseEventKind::ButtonUp, TMouseButton::Left).code,
            TActionCode::NextSlide);
  EXPECT_FALSE(
      map->LookupMouse(modifier::kLeftButton, 5, 5, TMouseEventKind::ButtonDown, TMouseButton::Left));
  EXPECT_EQ(map->LookupMouse(kNone, 5, 5, TMouseEventKind::ButtonUp, TMouseButton::Right).code,
            TActionCode::PrevSlide);
  const TZolActionInfo first =
      map->LookupMouse(kNone, 5, 5, TMouseEventKind::DoubleClick, TMouseButton::Left);
  EXPECT_EQ(first.code, TActionCode::GotoSlide);
  EXPECT_EQ(first.number, 0);
  EXPECT_FALSE(map->LookupMouse(kNone, 5, 5, TMouseEventKind::Move, TMouseButton::None));
  // The names are compared exactly.
  TRef<TInputMappingClass> lower = Mapping("opt_leftmouse=next slide");
  // The lowercase name matches no action, so the left button is left unbound.
  EXPECT_FALSE(lower->LookupMouse(kNone, 5, 5, TMouseEventKind::ButtonUp, TMouseButton::Left));
  for (const char* name : {"Exit", "Help", "Pause"}) EXPECT_TRUE(MouseActionFromName(name)) << name;
}

TEST(InputMapping, InScreenSaverModeEveryKeyClickAndRealMoveLeaves) {
  // A show runs as a screen saver when the program is one.
  TRef<TInputMappingClass> map = Mapping("opt_synchpermitcontrol=0", "/opt/zol/show.scr");
  ASSERT_TRUE(map->ScreenSaver());
  for (uint16_t key : {uint16_t('A'), vk::kSpace, vk::kF1, uint16_t(400)})
    EXPECT_EQ(KeyAction(*map, kNone, key).code, TActionCode::Exit) << key;
  EXPECT_EQ(
      map->LookupMouse(modifier::kRightButton, 1, 1, TMouseEventKind::ButtonDown, TMouseButton::Right).code,
      TActionCode::Exit);
  // The first position is the reference; jitter of up to 5 pixels is no move.
  EXPECT_FALSE(map->LookupMouse(kNone, 100, 100, TMouseEventKind::Move, TMouseButton::None));
  // Against the first point (100, 100), offsets of 3 and 2 are jitter, while 3 and 3 count as a
  // move.
  EXPECT_FALSE(map->LookupMouse(kNone, 103, 102, TMouseEventKind::Move, TMouseButton::None));
  EXPECT_EQ(map->LookupMouse(kNone, 103, 103, TMouseEventKind::Move, TMouseButton::None).code,
            TActionCode::Exit);
}

TEST(MouseMoveDetector, MovesAreMeasuredFromTheLastAcceptedPoint) {
  // Moved reports true only when a point passes the jitter limit, and that point becomes the new
  // reference. So (6, 4) is just 2 and 2 from (4, 2) and is not a move. Expired stays false until
  // ExpireNow, and RequestRestart clears it.
  TMouseMoveDetector detector(1000);
  EXPECT_FALSE(detector.Moved(0, 0));
  EXPECT_FALSE(detector.Moved(3, 2));
  EXPECT_FALSE(detector.Moved(-2, -3));  // 5 from the reference, still jitter
  EXPECT_TRUE(detector.Moved(4, 2));
  EXPECT_FALSE(detector.Moved(6, 4));  // the new reference is (4, 2)
  EXPECT_FALSE(detector.Expired());
  detector.ExpireNow();
  EXPECT_TRUE(detector.Expired());
  detector.RequestRestart();
  EXPECT_FALSE(detector.Expired());
}

}  // namespace
}  // namespace zol
