// The parameterised tests every ring page runs; each page's test file instantiates them with
// its own rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/layout.h"
#include "ring_page_fixture.h"

namespace mudatron::testing {
namespace {

TEST_P(RingConversion, ShowsTheEquivalents) {
  const ConversionRow& c = row();
  typeInto(c.field, c.typed);
  EXPECT_EQ(texts(c.shown), c.shown);
  EXPECT_EQ(text(c.field), c.typed);
  EXPECT_EQ(platform.beeps, 0);
}

TEST_P(RingToBase, KeepsTheOrderOfOperations) {
  const ToBaseRow& c = row();
  ASSERT_NE(c.base, c.otherOrder);
  typeInto(c.field, c.typed);
  EXPECT_EQ(model.base(pageInfo.baseName), c.base);
}

TEST_P(RingZero, ShowsZeroEverywhereWithoutAlert) {
  typeInto(row(), u"0");
  EXPECT_EQ(page(), pageShowing(u"0"));
  EXPECT_EQ(platform.beeps, 0);
}

TEST_P(RingAlert, AlertsAtTheKeyThatBreaksTheLimitAndResetsThePage) {
  const AlertRow& c = row();
  typeInto(c.field, c.before);
  EXPECT_EQ(platform.beeps, 0);
  type(c.trigger);
  expectResetOnce(c.after);
}

TEST_P(RingAlert, AlertsAgainAfterTheFirstAlert) {
  const AlertRow& c = row();
  typeInto(c.field, c.before + c.trigger);
  expectResetOnce(c.after);
  model.form().setFocus(nullptr);  // then tab into the field: its whole text is selected
  platform.beeps = 0;
  platform.dialogs.clear();
  typeInto(c.field, c.before + c.trigger);
  expectResetOnce(c.after);
}

// The reset rewrites fields whose texts come out unchanged, so it reaches every field and the
// page is not left with the typed value beside the reset texts (which would alert again).
TEST_P(RingAlert, AlertsOnceOnAPageThatAlreadyShowsTheResetTexts) {
  const AlertRow& c = row();
  typeInto(pageInfo.zeroField, u"0");
  ASSERT_EQ(page(), resetPage());
  model.form().setFocus(nullptr);
  typeInto(c.field, c.before + c.trigger);
  expectResetOnce(c.after);
}

TEST_P(RingNextKey, GoesWhereTheResetLeftTheCaret) {
  const NextKeyRow& c = row();
  typeInto(c.field, c.typed);
  expectResetOnce(c.after);
  type(c.key);
  EXPECT_EQ(texts(c.shown), c.shown);
  EXPECT_EQ(platform.beeps, 1);
}

TEST_P(RingDialog, ShowsTheLimitOverThePageAsTheAlertFoundIt) {
  const DialogRow& c = row();
  int opened = 0;
  DialogLayout shown;
  std::vector<Shown> behind;
  platform.whileDialogOpen = [&](const DialogLayout& dialog) {
    ++opened;
    shown = dialog;
    behind = texts(c.behind);
  };
  typeInto(c.field, c.typed);
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(shown.name, pageInfo.dialog);
  EXPECT_EQ(shown.caption, u"Error");
  EXPECT_EQ(shown.ownedByMainWindow, c.ownedByMainWindow);
  std::vector<std::u16string> sentences;
  for (const LabelLayout& label : shown.labels) sentences.emplace_back(label.caption);
  EXPECT_EQ(sentences, c.sentences);
  EXPECT_EQ(shown.button.caption, u"Aceptar");
  EXPECT_EQ(behind, c.behind);
  expectResetOnce(c.after);
}

}  // namespace
}  // namespace mudatron::testing
