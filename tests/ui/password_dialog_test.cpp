// The password dialog run through the scripted input queue: the outcomes of
// the right, a wrong and a differently cased password, of Enter, Esc, the
// Cancel button and a closed window, the built-in password, the show's own
// texts, the dialog's size at two resolutions, and the masked edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/scripted_dialog_host.h"
#include "dialogs/zol_password_dialog.h"

namespace zol {
namespace {

// Builds a project from INI text. Callers dereference the temporary inside one full expression, so
// the loaded file lives until that call returns.
TRef<TIniFile> Project(const std::string& text) {
  auto project = MakeRef<TIniFile>();
  project->Load(text);
  return project;
}

// The protected show used by most cases: the prompt is switched on and the password is Secret7,
// matched with its case.
const std::string kShow = "[Main]\nopt_usepass=1\nopt_pass=Secret7\n";

// One scripted run: the events queued before the dialog runs and the outcome CheckShowPassword
// must return. The name only labels failure messages.
struct OutcomeCase {
  const char* name;
  std::string project;
  std::vector<TDialogEvent> script;
  TPasswordOutcome expected;
};

// Queues one Type event per byte of TEXT, then the events in THEN. A multibyte character would be
// split, so the non-ASCII case types its text as one event instead.
std::vector<TDialogEvent> Typed(const std::string& text, std::vector<TDialogEvent> then) {
  std::vector<TDialogEvent> events;
  for (char c : text) events.push_back(TDialogEvent::Type(std::string(1, c)));
  events.insert(events.end(), then.begin(), then.end());
  return events;
}

const TDialogEvent kEnter = TDialogEvent::Key(dialog_key::kReturn);
const TDialogEvent kTab = TDialogEvent::Key(dialog_key::kTab);
const TDialogEvent kSpace = TDialogEvent::Key(dialog_key::kSpace);

// Client pixels of the OK and Cancel buttons' middles at 96 dpi.
TDialogEvent Down(int x, int y) { return TDialogEvent::Mouse(TDialogEventKind::MouseDown, x, y); }
// A Down and an Up at the same point make a click. At (10, 5), away from OK, the release does not
// click, so the following Enter decides that case.
TDialogEvent Up(int x, int y) { return TDialogEvent::Mouse(TDialogEventKind::MouseUp, x, y); }

// Focus starts in the edit: Tab reaches OK and a second Tab reaches Cancel. Shift+Tab wraps back
// to Cancel. An empty queue ends the dialog as Cancelled, but an empty password with Enter passes.
TEST(PasswordCheck, Outcomes) {
  const std::vector<OutcomeCase> cases = {
      {"right password, Enter", kShow, Typed("Secret7", {kEnter}), TPasswordOutcome::Passed},
      {"wrong password", kShow, Typed("Secret8", {kEnter}), TPasswordOutcome::Refused},
      {"other letter case", kShow, Typed("secret7", {kEnter}), TPasswordOutcome::Refused},
      {"empty entry", kShow, {kEnter}, TPasswordOutcome::Refused},
      {"Escape", kShow, Typed("Secret7", {TDialogEvent::Key(dialog_key::kEscape)}), TPasswordOutcome::Cancelled},
      {"window closed", kShow, Typed("Secret7", {TDialogEvent::CloseWindow()}), TPasswordOutcome::Cancelled},
      {"no input at all", kShow, {}, TPasswordOutcome::Cancelled},
      {"OK clicked", kShow, Typed("Secret7", {Down(89, 74), Up(89, 74)}), TPasswordOutcome::Passed},
      {"Cancel clicked", kShow, Typed("Secret7", {Down(170, 74), Up(170, 74)}), TPasswordOutcome::Cancelled},
      {"released outside OK", kShow, Typed("Secret7", {Down(89, 74), Up(10, 5), kEnter}), TPasswordOutcome::Passed},
      {"Tab to OK, Space", kShow, Typed("Secret7", {kTab, kSpace}), TPasswordOutcome::Passed},
      {"Tab twice to Cancel, Enter", kShow, Typed("Secret7", {kTab, kTab, kEnter}), TPasswordOutcome::Cancelled},
      {"Shift+Tab to Cancel, Enter", kShow,
       Typed("Secret7", {TDialogEvent::Key(dialog_key::kTab, dialog_key::kShift), kEnter}),
       TPasswordOutcome::Cancelled},
      {"typing fixed with Backspace", kShow,
       Typed("Secret77", {TDialogEvent::Key(dialog_key::kBack), kEnter}), TPasswordOutcome::Passed},
      {"typed in the middle", kShow,
       Typed("Sret7", {TDialogEvent::Key(dialog_key::kLeft), TDialogEvent::Key(dialog_key::kLeft), TDialogEvent::Key(dialog_key::kLeft),
                       TDialogEvent::Key(dialog_key::kLeft), TDialogEvent::Type("ec"), kEnter}),
       TPasswordOutcome::Passed},
      {"built-in password", "[Main]\nopt_usepass=1\n", Typed("pzrm17kqwbsnvcyeu90Rtoo", {kEnter}),
       TPasswordOutcome::Passed},
      {"built-in password, other entry", "[Main]\nopt_usepass=1\n", Typed("Secret7", {kEnter}),
       TPasswordOutcome::Refused},
      {"empty password", "[Main]\nopt_usepass=1\nopt_pass=\n", {kEnter}, TPasswordOutcome::Passed},
      {"no prompt", "[Main]\nopt_pass=Secret7\n", {}, TPasswordOutcome::NotAsked},
      {"prompt switched off", "[Main]\nopt_usepass=0\n", {}, TPasswordOutcome::NotAsked},
      {"non-ASCII password", "[Main]\nopt_usepass=1\nopt_pass=Gr\xC3\xBC\xC3\x9F" "e\n",
       {TDialogEvent::Type("Gr\xC3\xBC\xC3\x9F" "e"), kEnter}, TPasswordOutcome::Passed},
  };
  // Each case gets a fresh host, so neither the queue nor the list of shown windows carries over.
  for (const OutcomeCase& c : cases) {
    TScriptedDialogHost host;
    for (const TDialogEvent& e : c.script) host.Push(e);
    EXPECT_EQ(CheckShowPassword(host, *Project(c.project)), c.expected) << c.name;
    // Zero pending events shows the dialog consumed the whole script. A leftover event would mean
    // it closed early.
    EXPECT_EQ(host.Pending(), 0u) << c.name;
    // NotAsked cases must not open any window. Every other outcome opens exactly one.
    EXPECT_EQ(host.Shown().size(), c.expected == TPasswordOutcome::NotAsked ? 0u : 1u) << c.name;
  }
}

// Failed keeps the show closed just as Refused and Cancelled do.
TEST(PasswordCheck, OnlyPassedAndNotAskedOpenTheShow) {
  EXPECT_TRUE(PasswordPassed(TPasswordOutcome::Passed));
  EXPECT_TRUE(PasswordPassed(TPasswordOutcome::NotAsked));
  EXPECT_FALSE(PasswordPassed(TPasswordOutcome::Refused));
  EXPECT_FALSE(PasswordPassed(TPasswordOutcome::Cancelled));
  EXPECT_FALSE(PasswordPassed(TPasswordOutcome::Failed));
}

// A host that cannot open a window: a protected show stays closed.
class NoWindowHost : public TScriptedDialogHost {
 public:
  // Refusing to open with an error makes CheckShowPassword return Failed instead of asking.
  bool Open(const TDialogWindowSetup&, std::string& error) override {
    error = "no display";
    return false;
  }
};

TEST(PasswordCheck, DialogThatCannotBeShownKeepsTheShowClosed) {
  NoWindowHost host;
  EXPECT_EQ(CheckShowPassword(host, *Project(kShow)), TPasswordOutcome::Failed);
}

TEST(PasswordDialog, TextsSizeAndPlacementFromTheShow) {
  const std::string show = kShow +
                           "opt_lng_password_caption=Passwort\nopt_lng_password_label=Passwort eingeben:\n"
                           "opt_lng_button_ok=Gut\nopt_lng_button_cancel=Abbrechen\n";
  // Size scales with the dpi: at 144 dpi, 1.5 times 96, the 260 x 98 dialog becomes 390 x 147.
  for (const auto& [dpi, w, h] : std::vector<std::tuple<int, int, int>>{{96, 260, 98}, {144, 390, 147}}) {
    TScriptedDialogHost host({dpi, dpi});
    CheckShowPassword(host, *Project(show));
    ASSERT_EQ(host.Shown().size(), 1u);
    const TDialogWindowSetup& setup = host.Shown()[0].setup;
    EXPECT_EQ(setup.caption, "Passwort");
    EXPECT_EQ(setup.width, w);
    EXPECT_EQ(setup.height, h);
    EXPECT_EQ(setup.placement, 0);
    // The last picture the host received must cover the whole window at the same size.
    ASSERT_TRUE(host.Shown()[0].lastPicture);
    EXPECT_EQ(host.Shown()[0].lastPicture->Width(), w);
    EXPECT_EQ(host.Shown()[0].lastPicture->Height(), h);
  }
  // A dialog built directly, without a host, exposes its controls, so the show's texts can be
  // checked on them.
  TRef<TZolPasswordDialog> dialog = MakeRef<TZolPasswordDialog>(*Project(show));
  EXPECT_EQ(dialog->Label().Text(), "Passwort eingeben:");
  EXPECT_EQ(dialog->OkButton().Text(), "Gut");
  EXPECT_EQ(dialog->CancelButton().Text(), "Abbrechen");
  EXPECT_TRUE(dialog->PasswordEdit().Password());
}

// The picture of the dialog after typing TEXT (then closing it).
TRef<TPixelImage> PictureAfterTyping(const std::string& text) {
  // No closing event follows the text, so the dialog ends when the queue runs dry. at(0) throws if
  // no window was shown.
  TScriptedDialogHost host;
  host.Type(text);
  CheckShowPassword(host, *Project(kShow));
  return host.Shown().at(0).lastPicture;
}

// Counts pixels whose low byte is under 0x60 inside the edit box inset by 2: x from 12+2 to
// 12+236-2, y from 32+2 to 32+21-2.
int DarkPixelsInEdit(const TPixelImage& picture) {
  int dark = 0;
  for (int y = 34; y < 51; ++y)
    for (int x = 14; x < 246; ++x)
      if ((picture.GetPixel(x, y) & 0xFF) < 0x60) ++dark;
  return dark;
}

// Masking is proved two ways: two different texts of equal length must draw identical pixels, and
// the marks must grow with length (none < three < six).
TEST(PasswordDialog, EditShowsOneBulletPerCharacterNeverTheText) {
  const TRef<TPixelImage> abc = PictureAfterTyping("abc");
  const TRef<TPixelImage> xyz = PictureAfterTyping("xyz");
  const TRef<TPixelImage> empty = PictureAfterTyping("");
  const TRef<TPixelImage> six = PictureAfterTyping("abcdef");
  ASSERT_TRUE(abc && xyz && empty && six);
  bool same = true;
  // The edit's box (12, 32, 236 x 21).
  for (int y = 32; y < 53; ++y)
    for (int x = 12; x < 248; ++x)
      if (abc->GetPixel(x, y) != xyz->GetPixel(x, y)) {
        // Only the first differing pixel is reported, so a leak does not flood the log.
        if (same) ADD_FAILURE() << "first difference at " << x << "," << y;
        same = false;
      }
  EXPECT_TRUE(same) << "the masked edit shows what was typed";
  const int none = DarkPixelsInEdit(*empty), three = DarkPixelsInEdit(*abc), sixMarks = DarkPixelsInEdit(*six);
  EXPECT_GT(three, none);
  EXPECT_GT(sixMarks, three);
}

}  // namespace
}  // namespace zol
