// The dialog kit's own behaviour: placement in the work area and over the
// owner, check boxes by mouse and keyboard (the mark kept after the run),
// the click notification, items created with their kind's default size and
// kept in creation order, edits that keep UTF-8 whole, and Enter without a
// default button.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/dialog.h"
#include "dialogs/dialog_placement.h"
#include "dialogs/scripted_dialog_host.h"

namespace zol {
namespace {

TEST(DialogPlacement, Modes) {
  struct Case {
    const char* name;
    int mode;
    TDialogScreenRect window, work;
    std::optional<TDialogScreenRect> owner;
    std::optional<TDialogScreenRect> expected;
  };
  // Mode 0 centres in the work area: (1920 − 300) / 2 = 810, and 1619 / 2 truncates to 809. Mode 1
  // centres over the owner: 100 + (640 − 300) / 2 = 270. Near the right edge this would give 1970,
  // which is pulled back so the right edge is 1920 (x = 1620). An empty owner, or mode 2, gives no
  // new position.
  const std::vector<Case> cases = {
      {"centred in the work area", 0, {0, 0, 300, 200}, {0, 0, 1920, 1040}, {}, TDialogScreenRect{810, 420, 1110, 620}},
      {"odd differences truncated", 0, {0, 0, 301, 201}, {0, 0, 1920, 1040}, {}, TDialogScreenRect{809, 419, 1110, 620}},
      {"larger than the work area", 0, {0, 0, 900, 700}, {0, 0, 800, 600}, {}, TDialogScreenRect{0, 0, 900, 700}},
      {"over the owner", 1, {0, 0, 300, 200}, {0, 0, 1920, 1040}, TDialogScreenRect{100, 100, 740, 580},
       TDialogScreenRect{270, 240, 570, 440}},
      {"owner near the right edge", 1, {0, 0, 300, 200}, {0, 0, 1920, 1040}, TDialogScreenRect{1800, 0, 2440, 480},
       TDialogScreenRect{1620, 140, 1920, 340}},
      {"owner without a client area", 1, {0, 0, 300, 200}, {0, 0, 1920, 1040}, TDialogScreenRect{5, 5, 5, 5}, {}},
      {"left alone", 2, {10, 10, 310, 210}, {0, 0, 1920, 1040}, {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceDialog(c.mode, c.window, c.work, c.owner), c.expected) << c.name;
}

// A dialog with a check box, an edit and OK / Cancel.
struct Form {
  TRef<TDialog> dialog = MakeRef<TDialog>();
  TDialogCheckBox* box;
  TDialogEdit* edit;
  TDialogButton* ok;
  int clicks = 0;
  Form(bool withDefault) {
    dialog->SetText("Form");
    dialog->SetBounds(0, 0, 200, 100);
    box = &dialog->Create<TDialogCheckBox>();
    box->SetBounds(10, 10, 100, 20);
    box->SetText("Box");
    box->SetOnClick([this](TCustomDialogItem&) { ++clicks; });
    edit = &dialog->Create<TDialogEdit>();
    edit->SetBounds(10, 40, 100, 20);
    ok = &dialog->Create<TDialogButton>();
    ok->SetBounds(10, 70, 50, 20);
    ok->SetId(1);
    ok->SetDefault(withDefault);
    auto& cancel = dialog->Create<TDialogButton>();
    cancel.SetBounds(70, 70, 50, 20);
    cancel.SetId(2);
  }
};

// The default sizes are 50x14 for a button, 50x8 for a check box, 50x12 for an edit and 50x8 for a
// static; statics are not tab stops, and Remove drops the count from 4 to 3.
TEST(DialogKit, ItemsTakeTheirKindsDefaultSizeInCreationOrder) {
  TRef<TDialog> dialog = MakeRef<TDialog>();
  auto& button = dialog->Create<TDialogButton>();
  auto& box = dialog->Create<TDialogCheckBox>();
  auto& edit = dialog->Create<TDialogEdit>();
  auto& text = dialog->Create<TDialogStatic>();
  ASSERT_EQ(dialog->Items().size(), 4u);
  EXPECT_EQ(dialog->Items()[0].get(), &button);
  EXPECT_EQ(dialog->Items()[3].get(), &text);
  EXPECT_EQ(std::make_pair(button.Width(), button.Height()), std::make_pair(50, 14));
  EXPECT_EQ(std::make_pair(box.Width(), box.Height()), std::make_pair(50, 8));
  EXPECT_EQ(std::make_pair(edit.Width(), edit.Height()), std::make_pair(50, 12));
  EXPECT_EQ(std::make_pair(text.Width(), text.Height()), std::make_pair(50, 8));
  EXPECT_TRUE(button.TabStop() && box.TabStop() && edit.TabStop());
  EXPECT_FALSE(text.TabStop());
  dialog->Remove(box);
  EXPECT_EQ(dialog->Items().size(), 3u);
}

TEST(DialogKit, CheckBoxByMouseAndSpaceKeepsItsMark) {
  struct Case {
    const char* name;
    std::vector<TDialogEvent> script;
    bool checked;
    int clicks;
  };
  const auto down = [](int x, int y) { return TDialogEvent::Mouse(TDialogEventKind::MouseDown, x, y); };
  const auto up = [](int x, int y) { return TDialogEvent::Mouse(TDialogEventKind::MouseUp, x, y); };
  // The box covers x 10..110, so (20,20) is inside and (150,20) outside; Space reaches the box
  // because it is the first tab stop.
  const std::vector<Case> cases = {
      {"clicked once", {down(20, 20), up(20, 20)}, true, 1},
      {"clicked twice", {down(20, 20), up(20, 20), down(20, 20), up(20, 20)}, false, 2},
      {"released outside", {down(20, 20), up(150, 20)}, false, 0},
      {"Space on the focused box", {TDialogEvent::Key(dialog_key::kSpace)}, true, 1},
  };
  for (const Case& c : cases) {
    Form form(true);
    TScriptedDialogHost host;
    for (const TDialogEvent& e : c.script) host.Push(e);
    // Escape ends each run with Cancel's id 2, so the checks show the mark kept after a cancelled
    // run.
    host.Push(TDialogEvent::Key(dialog_key::kEscape));
    EXPECT_EQ(form.dialog->ShowModal(host), 2) << c.name;
    EXPECT_EQ(form.box->Checked(), c.checked) << c.name;
    EXPECT_EQ(form.clicks, c.clicks) << c.name;
  }
}

TEST(DialogKit, RightButtonPressesNothing) {
  Form form(true);
  TScriptedDialogHost host;
  // The events carry button 4; neither the press nor the release toggles the box or notifies.
  host.Push(TDialogEvent::Mouse(TDialogEventKind::MouseDown, 20, 20, 4));
  host.Push(TDialogEvent::Mouse(TDialogEventKind::MouseUp, 20, 20, 4));
  host.Push(TDialogEvent::Key(dialog_key::kEscape));
  form.dialog->ShowModal(host);
  EXPECT_FALSE(form.box->Checked());
  EXPECT_EQ(form.clicks, 0);
}

TEST(DialogKit, EnterWithoutDefaultButtonIsOkAndOnAButtonPressesIt) {
  {
    Form form(false);
    TScriptedDialogHost host;
    host.Push(TDialogEvent::Key(dialog_key::kReturn));
    EXPECT_EQ(form.dialog->ShowModal(host), 1);
  }
  {
    Form form(true);
    TScriptedDialogHost host;
    // Focus ends on Cancel, so Return presses Cancel and gives 2 even though OK is the default.
    for (int i = 0; i < 3; ++i) host.Push(TDialogEvent::Key(dialog_key::kTab));  // box -> edit -> OK -> Cancel
    host.Push(TDialogEvent::Key(dialog_key::kReturn));
    EXPECT_EQ(form.dialog->ShowModal(host), 2);
  }
}

TEST(DialogKit, EditKeepsCharactersWholeAndDropsControlCharacters) {
  Form form(true);
  TScriptedDialogHost host;
  host.Push(TDialogEvent::Key(dialog_key::kTab));
  // The trace runs as follows. "aéz" is typed, Left moves before z, and Back removes é's two bytes
  // together to give "az". The tab and 0x01 are then dropped, so only x goes in, giving "axz".
  // Home followed by Delete removes a, which leaves "xz".
  host.Push(TDialogEvent::Type("a\xC3\xA9z"));  // a é z
  host.Push(TDialogEvent::Key(dialog_key::kLeft));
  host.Push(TDialogEvent::Key(dialog_key::kBack));  // removes é whole
  host.Push(TDialogEvent::Type("\t\x01x"));
  host.Push(TDialogEvent::Key(dialog_key::kHome));
  host.Push(TDialogEvent::Key(dialog_key::kDelete));
  host.Push(TDialogEvent::Key(dialog_key::kReturn));
  EXPECT_EQ(form.dialog->ShowModal(host), 1);
  EXPECT_EQ(form.edit->Text(), "xz");
}

TEST(DialogKit, AltKeyGoesToTheDialogNotTheEdit) {
  Form form(true);
  TScriptedDialogHost host;
  host.Push(TDialogEvent::Key(dialog_key::kTab));                     // the edit
  host.Push(TDialogEvent::Key(dialog_key::kBack, dialog_key::kAlt));  // not an edit key now
  host.Push(TDialogEvent::Type("q"));                                 // goes nowhere
  host.Push(TDialogEvent::Key(dialog_key::kReturn));
  // The text is set after the events are queued but before ShowModal runs them, so the run starts
  // from "keep".
  form.edit->SetText("keep");
  EXPECT_EQ(form.dialog->ShowModal(host), 1);
  EXPECT_EQ(form.edit->Text(), "keep");
}

}  // namespace
}  // namespace zol
