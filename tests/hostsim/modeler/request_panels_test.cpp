#include "request_panels.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tqhost {
namespace {

const char* kItems[] = {"Length", "Level", nullptr};
const char* kLines[] = {"first", "second", nullptr};

// A small panel like the module's: a text, a choice, an integer, a distance, a boolean and a
// text entry, with values set the way the module sets them.
struct Fixture {
  RequestPanels panels;
  DynaRequestID id = nullptr;
  std::int32_t text = -1, choice = -1, count = -1, length = -1, flag = -1, name = -1;

  explicit Fixture(PanelAnswers answers) {
    panels.setAnswers(std::move(answers));
    id = panels.create("Test");
    DyReqControlDesc d{};
    d.type = DY_TEXT;
    d.data.text.text = kLines;
    text = panels.addControl(id, "Info", &d);
    d = {};
    d.type = DY_CHOICE;
    d.data.choice.items = kItems;
    choice = panels.addControl(id, "Segment Limit", &d);
    d = {};
    d.type = DY_INTEGER;
    count = panels.addControl(id, "Sides", &d);
    d.type = DY_DISTANCE;
    length = panels.addControl(id, "Start Radius", &d);
    d.type = DY_BOOLEAN;
    flag = panels.addControl(id, "Make Curve", &d);
    d.type = DY_STRING;
    d.data.string.width = 20;
    name = panels.addControl(id, "Name", &d);
    setInt(choice, 0);
    setInt(count, 1);
    DynaValue v{};
    v.type = DY_DISTANCE;
    v.data.flt.value = 1.0;
    panels.setValue(id, length, &v);
    setInt(flag, 0);
    char initial[] = "bolt";
    v = {};
    v.type = DY_STRING;
    v.data.str.buf = initial;
    panels.setValue(id, name, &v);
  }
  void setInt(std::int32_t index, std::int32_t value) {
    DynaValue v{};
    v.type = DY_INTEGER;
    v.data.intv.value = v.data.intv.defVal = value;
    panels.setValue(id, index, &v);
  }
  std::int32_t getInt(std::int32_t index) {
    DynaValue v{};
    panels.getValue(id, index, &v);
    return v.data.intv.value;
  }
  double getReal(std::int32_t index) {
    DynaValue v{};
    panels.getValue(id, index, &v);
    return v.data.flt.value;
  }
};

TEST(RequestPanels, AnswersGoToTheNamedControlsByTheirKind) {
  Fixture f({{{"Sides", "6"},
              {"Start Radius", "0.25"},
              {"Make Curve", "on"},
              {"Segment Limit", "Level"},
              {"Name", "long name here"}},
             false});
  EXPECT_EQ(f.panels.post(f.id), 1);
  EXPECT_TRUE(f.panels.answerError().empty());
  EXPECT_EQ(f.getInt(f.count), 6);
  EXPECT_EQ(f.getReal(f.length), 0.25);
  EXPECT_EQ(f.getInt(f.flag), 1);
  EXPECT_EQ(f.getInt(f.choice), 1);
  char buf[5];
  DynaValue v{};
  v.data.str.buf = buf;
  v.data.str.bufLen = sizeof buf;
  f.panels.getValue(f.id, f.name, &v);
  EXPECT_STREQ(buf, "long");  // cut to the caller's buffer, always terminated
}

TEST(RequestPanels, UnnamedControlsKeepWhatTheModuleSet) {
  Fixture f({{{"Sides", "3"}, {"Sides", "010"}}, false});  // the last answer wins, decimal
  EXPECT_EQ(f.panels.post(f.id), 1);
  EXPECT_EQ(f.getInt(f.count), 10);
  EXPECT_EQ(f.getReal(f.length), 1.0);
  EXPECT_EQ(f.getInt(f.choice), 0);
}

TEST(RequestPanels, ALabelMatchesLooselyWhenOnlyOneControlFits) {
  struct Case {
    const char* label;
    std::int32_t Fixture::*control;
  };
  const Case cases[] = {
      {"sides", &Fixture::count},                                       // case
      {"StartRadius", &Fixture::length},                                // blanks
      {"start radius", &Fixture::length}, {"Start", &Fixture::length},  // the beginning
      {"make", &Fixture::flag},           {"Si", &Fixture::count},
  };
  for (const Case& c : cases) {
    Fixture f({{{c.label, "1"}}, false});
    EXPECT_EQ(f.panels.post(f.id), 1) << c.label << ": " << f.panels.answerError();
    EXPECT_EQ(f.panels.panels()[0].controls[std::size_t(f.*c.control)].intValue, 1) << c.label;
  }
}

TEST(RequestPanels, AnswersFillAPanelThatIsThenCancelled) {
  Fixture f({{{"Sides", "6"}}, true});
  EXPECT_EQ(f.panels.post(f.id), 0);
  EXPECT_TRUE(f.panels.answerError().empty());
  EXPECT_EQ(f.panels.panels()[0].controls[std::size_t(f.count)].intValue, 6);
}

TEST(RequestPanels, ChoiceByIndexAndBooleanWords) {
  Fixture f({{{"Segment Limit", "1"}, {"Make Curve", "yes"}}, false});
  EXPECT_EQ(f.panels.post(f.id), 1);
  EXPECT_EQ(f.getInt(f.choice), 1);
  EXPECT_EQ(f.getInt(f.flag), 1);
}

TEST(RequestPanels, BadAnswersCancelThePostWithAReason) {
  struct Case {
    const char* label;
    const char* value;
    const char* mentions;
  };
  const Case cases[] = {
      {"Sidez", "6",
       "no control \"Sidez\", did you mean 'Sides'? (controls: \"Segment Limit\", \"Sides\""},
      {"S", "6", "\"S\" could be any of \"Segment Limit\", \"Sides\", \"Start Radius\""},
      {"Sides", "six", "an integer"},
      {"Sides", "99999999999", "an integer"},
      {"Start Radius", "nan", "finite"},
      {"Start Radius", "1,5", "finite"},
      {"Make Curve", "2", "\"Make Curve\" cannot be \"2\": it takes 0 or 1"},
      {"sides", "4.5", "\"Sides\" cannot be \"4.5\": it takes an integer"},
      {"Segment Limit", "Levels", "\"Length\", \"Level\""},
      {"Segment Limit", "2", "\"Length\", \"Level\""},
      {"Info", "x", "it is a text"},
  };
  for (const Case& c : cases) {
    Fixture f({{{c.label, c.value}}, false});
    EXPECT_EQ(f.panels.post(f.id), 0) << c.label << "=" << c.value;
    EXPECT_NE(f.panels.answerError().find(c.mentions), std::string::npos) << f.panels.answerError();
    EXPECT_EQ(f.getInt(f.count), 1);
  }
}

TEST(RequestPanels, CancelAnswersZeroAndChangesNothing) {
  Fixture f({{}, true});
  EXPECT_EQ(f.panels.post(f.id), 0);
  EXPECT_TRUE(f.panels.answerError().empty());
  EXPECT_FALSE(f.panels.panels()[0].accepted);
  EXPECT_EQ(f.getInt(f.count), 1);
}

TEST(RequestPanels, GetAnswersInTheControlsKindWhateverKindWasSet) {
  Fixture f({{}, false});
  DynaValue v{};
  v.type = DY_FLOAT;  // a real sent to an integer control arrives as its whole part
  v.data.flt.value = 7.9;
  f.panels.setValue(f.id, f.count, &v);
  DynaValue got{};
  f.panels.getValue(f.id, f.count, &got);
  EXPECT_EQ(got.type, DY_INTEGER);
  EXPECT_EQ(got.data.intv.value, 7);
  f.panels.getValue(f.id, f.choice, &got);
  EXPECT_EQ(got.type, DY_CHOICE);
  EXPECT_EQ(got.data.intv.value, 0);
}

TEST(RequestPanels, RecordsCallsAndChecksDestroy) {
  Fixture f({{}, false});
  EXPECT_EQ(f.panels.controlKind(f.id, f.choice), DY_CHOICE);
  EXPECT_EQ(f.panels.controlKind(f.id, 99), 0);
  EXPECT_EQ(f.panels.undestroyedPanels(), 1);
  f.panels.destroy(f.id);
  EXPECT_EQ(f.panels.undestroyedPanels(), 0);
  EXPECT_EQ(f.panels.post(f.id), 0);  // a destroyed panel is gone
  f.panels.destroy(f.id);
  EXPECT_EQ(f.panels.undestroyedPanels(), 1);  // destroyed twice

  const auto& calls = f.panels.calls();
  ASSERT_GE(calls.size(), 8u);
  EXPECT_EQ(calls[0].op, PanelOp::Create);
  EXPECT_EQ(calls[1].op, PanelOp::AddControl);
  EXPECT_EQ(calls[1].label, "Info");
  EXPECT_EQ(calls[1].valueKind, DY_TEXT);
  // The choice was set with an integer value.
  bool sawChoiceSet = false;
  for (const PanelCall& c : calls)
    if (c.op == PanelOp::SetValue && c.label == "Segment Limit")
      sawChoiceSet = c.valueKind == DY_INTEGER;
  EXPECT_TRUE(sawChoiceSet);
  EXPECT_TRUE(calls.back().refused);
  EXPECT_EQ(calls.back().op, PanelOp::Destroy);
  EXPECT_EQ(f.panels.panels()[0].controls[0].items, (std::vector<std::string>{"first", "second"}));
}

TEST(RequestPanels, DescribeShowsLabelsAndValues) {
  Fixture f({{{"Segment Limit", "Level"}}, false});
  f.panels.post(f.id);
  const std::string text = RequestPanels::Describe(f.panels.panels()[0]);
  EXPECT_NE(text.find("Test\n"), std::string::npos);
  EXPECT_NE(text.find("Segment Limit = Level  (Length, Level)"), std::string::npos) << text;
  EXPECT_NE(text.find("Start Radius  = 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("second"), std::string::npos);
}

}  // namespace
}  // namespace tqhost
