// What every thunderquill command shares as a command-line tool: a misspelt option or
// command answered with the closest name and a pointer to --help, "help COMMAND", --version
// naming each module's own version line, and for every bad invocation its exit status and a
// message that names the path and the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "file_io.h"
#include "lwob_file.h"
#include "run_program.h"
#include "temp_folder.h"

#ifndef TQ_THUNDERQUILL
#error "TQ_THUNDERQUILL must name the thunderquill program"
#endif

namespace tqtest {
namespace {

// Runs the program with folder passed on as its working folder and returns its exit status, output
// and errors. The tests below need output and errors held apart: a refused command line must leave
// output empty while errors holds the message.
ProgramRun Thunderquill(const std::vector<std::string>& args, const std::string& folder = "") {
  return RunProgram(TQ_THUNDERQUILL, args, folder, false);
}

// Joins the arguments with single spaces for failure messages. Nothing is quoted, so the one
// argument "0 0 0, 1 0 0" reads as six words here and the line may not paste back into a shell as
// it stands.
std::string Shown(const std::vector<std::string>& args) {
  std::string s = "thunderquill";
  for (const std::string& a : args) s += " " + a;
  return s;
}

// Adds each comparison as 0 or 1, so it counts newline characters, not pieces of text: "a\nb"
// gives 1 and a message without its final newline gives 0.
std::size_t Lines(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// No input is set up here: s.scene, f.tqo and the others are never written. The rows therefore
// hold only while the command line is judged before a file is opened, since a read error would
// replace the expected message.
TEST(Usage, AMisspeltNameGetsOneLineWithTheClosestNameAndExit2) {
  struct Case {
    std::vector<std::string> args;
    const char* says;  // the whole line but for the pointer to --help
    const char* help;  // where the pointer sends the user
  };
  // A name with nothing close to it, such as '--frobnicate', is listed without a suggestion. For
  // --save=x.scene the message quotes just the part before the equals sign, and --out= counts as
  // --out with its value left out, so both rows expect the same words.
  const Case cases[] = {
      {{"render", "s.scene", "--frame", "1-3"},
       "thunderquill render: unknown option '--frame', did you mean '--frames'?",
       "thunderquill render --help"},
      {{"render", "s.scene", "--preveiw"},
       "thunderquill render: unknown option '--preveiw', did you mean '--preview'?",
       "thunderquill render --help"},
      {{"render", "s.scene", "--save=x.scene"},
       "thunderquill render: unknown option '--save', did you mean '--save-scene'?",
       "thunderquill render --help"},
      {{"bolt", "--point", "0 0 0, 1 0 0", "--out", "a.lwo"},
       "thunderquill bolt: unknown option '--point', did you mean '--points'?",
       "thunderquill bolt --help"},
      {{"bolt", "--frobnicate"},
       "thunderquill bolt: unknown option '--frobnicate'",
       "thunderquill bolt --help"},
      {{"load", "f.tqo", "--ot", "a.lwo"},
       "thunderquill load: unknown option '--ot', did you mean '--out'?",
       "thunderquill load --help"},
      {{"preview", "a.lwo", "--viwe", "top"},
       "thunderquill preview: unknown option '--viwe', did you mean '--view'?",
       "thunderquill preview --help"},
      {{"edit", "s.scene", "--objct", "Cloud"},
       "thunderquill edit: unknown option '--objct', did you mean '--object'?",
       "thunderquill edit --help"},
      {{"dialogs", "s.scene", "--workdr", "w"},
       "thunderquill dialogs: unknown option '--workdr', did you mean '--workdir'?",
       "thunderquill dialogs --help"},
      {{"rendr", "s.scene"},
       "thunderquill: unknown command 'rendr', did you mean 'render'?",
       "thunderquill --help"},
      {{"help", "bolts"},
       "thunderquill: unknown command 'bolts', did you mean 'bolt'?",
       "thunderquill --help"},
      {{"frobnicate"}, "thunderquill: unknown command 'frobnicate'", "thunderquill --help"},
      {{"render", "s.scene", "--preview=yes"},
       "thunderquill render: --preview takes no value",
       "thunderquill render --help"},
      {{"render", "s.scene", "--out"},
       "thunderquill render: --out needs a value",
       "thunderquill render --help"},
      {{"render", "s.scene", "--out="},
       "thunderquill render: --out needs a value",
       "thunderquill render --help"},
      {{"bolt", "--points", "0 0 0, 1 0 0", "--set", "Sides=2", "stray", "--out", "a.lwo"},
       "thunderquill bolt: unexpected argument 'stray'",
       "thunderquill bolt --help"},
  };
  for (const Case& c : cases) {
    const ProgramRun r = Thunderquill(c.args);
    EXPECT_EQ(r.status, 2) << Shown(c.args) << "\n" << r.errors;
    // With a start position of 0, rfind can match at index 0 and nowhere else, so this is a
    // "starts with" check. The rest of the line stays open, and the pointer to --help is looked
    // for separately below.
    EXPECT_EQ(r.errors.rfind(c.says, 0), 0u) << Shown(c.args) << "\n" << r.errors;
    EXPECT_NE(r.errors.find(c.help), std::string::npos) << Shown(c.args) << "\n" << r.errors;
    // Exactly one newline means the message is a single line and is ended properly; a usage text
    // printed after it would raise the count.
    EXPECT_EQ(Lines(r.errors), 1u) << Shown(c.args) << "\n" << r.errors;
    EXPECT_EQ(r.output, "") << Shown(c.args);
  }
}

// The output of "COMMAND --help" is the reference that "help COMMAND" and "COMMAND -h" must equal
// byte for byte. Beyond its "usage:" opening the text is not fixed here, so help can be reworded
// without touching this test.
TEST(Usage, HelpCommandIsTheCommandsOwnHelp) {
  for (const char* command : {"bolt", "load", "render", "preview", "edit", "dialogs"}) {
    const ProgramRun own = Thunderquill({command, "--help"});
    const ProgramRun asked = Thunderquill({"help", command});
    EXPECT_EQ(own.status, 0) << command;
    EXPECT_EQ(asked.status, 0) << command;
    EXPECT_EQ(asked.output, own.output) << command;
    EXPECT_EQ(own.output.rfind(std::string("usage: thunderquill ") + command, 0), 0u) << own.output;
    EXPECT_EQ(Thunderquill({command, "-h"}).output, own.output) << command;
  }
  const ProgramRun general = Thunderquill({"help"});
  EXPECT_EQ(general.status, 0);
  EXPECT_NE(general.output.find("--version"), std::string::npos) << general.output;
  EXPECT_EQ(Thunderquill({"--help"}).output, general.output);
}

// Both flags run inside a fresh folder, which must still be empty after the second run. A command
// that wrote its default.tqo merely to report versions would be caught by that last check.
TEST(Usage, VersionNamesTheProjectAndEachModulesOwnLineAndLeavesNoFile) {
  TempFolder folder;
  for (const char* flag : {"--version", "-V"}) {
    const ProgramRun r = Thunderquill({flag}, folder.path());
    EXPECT_EQ(r.status, 0) << r.errors;
    // Just the major version is pinned, so a later 1.x passes, while the module lines below are
    // matched with their full version.
    EXPECT_EQ(r.output.rfind("thunderquill 1.", 0), 0u) << r.output;
    // The Layout module's interface title and the Modeler panel's version line.
    EXPECT_NE(r.output.find("\nzarqi_lw.p: Thunderquill 1.0.1b1 "), std::string::npos) << r.output;
    // The leading newline ties the match to the start of a line, and the closing blank ends the
    // version, so "1.0.1b12" would not pass for "1.0.1b1".
    EXPECT_NE(r.output.find("\nzarqi_md.p: Version 1.0.1b1 "), std::string::npos) << r.output;
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "no default.tqo where it ran";
}

// Returns void because a gtest ASSERT_ needs that. On failure it leaves this helper alone: the
// failure is recorded, but the calling test carries on with the file missing.
void Write(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(tq::ReplaceFile(path, bytes, tq::FileMode::Binary)) << path;
}

// Ten points along x, 0 to 9, and no polygons; one of them NaN when broken.
void WriteObject(const std::string& path, bool broken) {
  // The points form one flat list of floats, three to a point, so ten points give 30 entries and
  // point i starts at index 3 * i.
  tqhost::LwobObject o;
  for (int i = 0; i < 10; ++i) o.points.insert(o.points.end(), {float(i), 0.0f, 0.0f});
  // Index 13 is the y of point 4, counting from 0. The nan.lwo row expects the message to name
  // that same number.
  if (broken) o.points[3 * 4 + 1] = std::nanf("");  // point 4
  std::string error;
  ASSERT_TRUE(tqhost::WriteLwobFile(path, o, error)) << error;
}

// Cloud carries the plugin block and aims at Ball. Later tests build variants by searching this
// text for "@Ball" and "  EndPlugin"; if either string went away, find would give npos and the
// replace or insert would throw std::out_of_range.
const char kScene[] =
    "ThunderquillScene 1\nFirstFrame 1\nLastFrame 1\nObject Cloud\n"
    "  Plugin ObjReplacementHandler Thunderquill\n  Target @Ball\n  EndPlugin\n"
    "Object Ball\n  Key 0 0 4 0\n";
const char kRecipe[] = "Thunderquill_Object_File\n1\n2\n0 0 0\n0 -10 0\n1\n0.3\n2\n0\n0\n3\n4\n";
// The UTF-8 byte-order mark, put before otherwise good files. Scenes and dialog scripts that start
// with it are expected to work, whereas a recipe is expected to be refused with status 2.
const char kBom[] = "\xEF\xBB\xBF";
// One argument holding two points: the comma parts the points and blanks part the coordinates. It
// is a std::string so that it can stand directly in the argument lists.
const std::string kTwo = "0 0 0, 10 0 0";

// A folder with one file of every kind a command reads, good and bad.
class Inputs {
 public:
  // Writes every input anew, so each object starts from the same files. Tests hand path() to the
  // program as its working folder, which is why their arguments can use bare names such as
  // s.scene.
  Inputs() {
    Write(file("s.scene"), kScene);
    Write(file("bom.scene"), kBom + std::string(kScene));
    Write(file("blue.srf"), std::string("FORM\0\0\0\x0cSURFblue\0\0\nmore", 22));
    Write(file("script.txt"), "dialog \"Assign Targets\"\npress OK\n");
    Write(file("bom.txt"), kBom + std::string("dialog \"Assign Targets\"\npress OK\n"));
    // The length must be given because the bytes include a NUL: built from the bare literal, the
    // string would stop after five bytes instead of eight.
    Write(file("bin.txt"), std::string("\x89PNG\r\0\x1a\n", 8));
    Write(file("fork.tqo"), kRecipe);
    Write(file("bom.tqo"), kBom + std::string(kRecipe));
    // The fifth line, "1 1 x", is the second point, and its third coordinate is no number. That
    // gives the expected "bad.tqo:5: point 2 z"; recipe points are counted from 1, unlike the
    // points of an object file.
    Write(file("bad.tqo"), "Thunderquill_Object_File\n1\n2\n0 0 0\n1 1 x\n1\n0.3\n0\n0\n0\n0\n0\n");
    WriteObject(file("obj.lwo"), false);
    WriteObject(file("nan.lwo"), true);
    // A folder under a name used where a file belongs. It exists, yet can be neither read nor
    // written as a file, which yields the reason "Is a directory" for both directions.
    std::filesystem::create_directory(file("dir"));
  }
  const std::string& path() const { return folder_.path(); }
  std::string file(const std::string& name) const { return folder_.file(name); }

 private:
  TempFolder folder_;
};

// Status 1 stands for a read or write the system refused, and 2 for contents or options the
// command does not accept. The closing rows expect 0, so that input which must work is held next
// to its refused neighbours.
TEST(Usage, EachBadInvocationHasItsStatusAndSaysWhatAndWhy) {
  struct Case {
    std::vector<std::string> args;
    int status;
    // Each entry is searched for on its own, so a row can name the path and the reason without
    // fixing the words or the order between them.
    std::vector<std::string> says;  // on stderr
    // These defaults let a row end after says; an empty string here means that nothing is asked of
    // the output.
    const char* stdoutHolds = "";
    const char* stdoutLacks = "";
  };
  // The two pieces differ in shape: this one already includes the path "dir", while noFile starts
  // at the colon and is appended to whichever missing path the row names.
  const std::string isFolder = "dir: Is a directory";
  const std::string noFile = ": No such file or directory";
  // In a --select list the part after the colon picks points numbered from 0. obj.lwo has points 0
  // to 9, so 12 is out of range; "3,1-4" expands to 3, 1, 2, 3, 4 and so repeats 3; "-2" is not
  // taken as a range. For --set, "Seg" begins two control names and is refused as ambiguous, while
  // "start radius" is accepted in lower case.
  const Case cases[] = {
      // Reads and writes that fail name the path and the system's reason: status 1.
      {{"load", "fork.tqo", "--out", "dir"}, 1, {"cannot write ", isFolder}},
      {{"preview", "obj.lwo", "--out", "dir"}, 1, {"cannot write dir", isFolder}},
      {{"bolt", "--points", kTwo, "--out", "dir"}, 1, {"cannot write ", isFolder}},
      {{"preview", "nothere.lwo", "--out", "a.svg"}, 1, {"cannot read nothere.lwo" + noFile}},
      {{"bolt", "--select", "nothere.lwo", "--out", "a.lwo"},
       1,
       {"cannot read nothere.lwo" + noFile}},
      {{"load", "nothere.tqo", "--out", "a.lwo"}, 1, {"cannot read nothere.tqo" + noFile}},
      {{"load", "dir", "--out", "a.lwo"}, 1, {"cannot read " + isFolder}},
      {{"render", "nothere.scene"}, 1, {"cannot read the scene file nothere.scene" + noFile}},
      {{"render", "dir"}, 1, {"cannot read the scene file " + isFolder}},
      {{"edit", "s.scene", "--object", "Cloud", "--script", "dir", "--save", "o.scene"},
       1,
       {"cannot read the script " + isFolder}},
      {{"edit", "s.scene", "--object", "Cloud", "--script", "nothere.txt", "--save", "o.scene"},
       1,
       {"cannot read the script nothere.txt" + noFile}},
      // Files that are not what the command reads say what they are and who reads them.
      {{"load", "bad.tqo", "--out", "a.lwo"}, 2, {"bad.tqo:5: point 2 z: 'x' is not a number"}},
      {{"bolt", "--select", "fork.tqo", "--out", "a.lwo"},
       2,
       {"fork.tqo is a bolt recipe", "'thunderquill load'"}},
      {{"preview", "fork.tqo", "--out", "a.svg"},
       2,
       {"fork.tqo is a bolt recipe", "'thunderquill load'"}},
      {{"load", "obj.lwo", "--out", "a.lwo"},
       2,
       {"obj.lwo is an object file", "'thunderquill bolt --select'"}},
      {{"load", "bom.tqo", "--out", "a.lwo"},
       2,
       {"bom.tqo:1: the recipe starts with a UTF-8 byte-order mark, which the loader does not "
        "read"}},
      {{"render", "bin.txt"}, 2, {"bin.txt:1: not a Thunderquill scene"}},
      {{"edit", "s.scene", "--object", "Cloud", "--script", "bin.txt", "--save", "o.scene"},
       2,
       {"bin.txt:1: not a dialog script"}},
      // Options that do not fit.
      {{"render", "s.scene", "--view", "top"}, 2, {"--view", "--preview"}},
      {{"bolt", "--select", "nan.lwo", "--out", "a.lwo"}, 2, {"nan.lwo: point 4", "finite"}},
      {{"bolt", "--select", "obj.lwo:0,12", "--out", "a.lwo"},
       2,
       {"obj.lwo: no point 12", "has 10"}},
      {{"bolt", "--select", "obj.lwo:3,1-4", "--out", "a.lwo"}, 2, {"point 3 is listed twice"}},
      {{"bolt", "--select", "obj.lwo:1,-2", "--out", "a.lwo"}, 2, {"'-2' is not a point number"}},
      {{"bolt", "--points", kTwo, "--set", "Seg=1", "--out", "a.lwo"},
       2,
       {"\"Seg\" could be any of \"Segment Limit\", \"Segment Length\""}},
      {{"bolt", "--points", kTwo, "--set", "Sides=4.5", "--out", "a.lwo"},
       2,
       {"\"Sides\" cannot be \"4.5\"", "an integer"},
       "",
       "[Cancel]"},
      {{"bolt", "--points", kTwo, "--set", "Make Curve=2", "--out", "a.lwo"},
       2,
       {"\"Make Curve\" cannot be \"2\"", "0 or 1"},
       "",
       "[Cancel]"},
      // What used to be refused works.
      {{"bolt", "--points", kTwo, "--set", "Twist=0.5", "--set", "start radius=0.2", "--out",
        "a.lwo"},
       0,
       {},
       "Twist (0.0-1.0)    = 0.5"},
      {{"bolt", "--points", kTwo, "--cancel", "--set", "Sides=4", "--out", "a.lwo"},
       0,
       {},
       "Sides              = 4"},
      {{"render", "bom.scene", "--out", "r"}, 0, {}},
      {{"edit", "s.scene", "--object", "Cloud", "--script", "bom.txt", "--save", "o.scene"}, 0, {}},
  };
  for (const Case& c : cases) {
    // A new folder for every row, so an a.lwo or o.scene written by one run cannot influence the
    // next.
    Inputs in;
    const ProgramRun r = Thunderquill(c.args, in.path());
    EXPECT_EQ(r.status, c.status) << Shown(c.args) << "\n" << r.errors;
    for (const std::string& words : c.says)
      EXPECT_NE(r.errors.find(words), std::string::npos)
          << Shown(c.args) << " should say: " << words << "\n"
          << r.errors;
    // Searching for an empty string succeeds at position 0, so rows without stdoutHolds pass here
    // with no special case.
    EXPECT_NE(r.output.find(c.stdoutHolds), std::string::npos) << Shown(c.args) << "\n" << r.output;
    // The guard is needed for that same reason: an empty stdoutLacks would be found at position 0
    // and fail every row that leaves it out.
    if (*c.stdoutLacks) {
      EXPECT_EQ(r.output.find(c.stdoutLacks), std::string::npos) << Shown(c.args) << "\n"
                                                                 << r.output;
    }
  }
}

// Wherever a person types a name (an option, an object, a target, a script's action, control
// or row, a panel label, a view), a misspelling is answered with the name it was meant as.
TEST(Usage, EveryMisspeltNameGetsTheNameItWasMeantAs) {
  struct Case {
    std::vector<std::string> args;
    std::string script;  // written to typo.txt when given
    const char* says;
  };
  // Rows that name typo.txt supply its text in the second field. The others leave that field empty
  // and use script.txt, typo.scene or no file at all, so the misspelling sits in the arguments or
  // in the scene.
  const Case cases[] = {
      {{"--versoin"}, "", "unknown option '--versoin', did you mean '--version'?"},
      {{"edit", "s.scene", "--object", "Cloudd", "--script", "script.txt", "--save", "o.scene"},
       "",
       "no object named 'Cloudd', did you mean 'Cloud'?"},
      {{"edit", "s.scene", "--object", "Bal", "--attach", "--script", "script.txt", "--save",
        "o.scene"},
       "",
       "no object named 'Bal', did you mean 'Ball'?"},
      {{"render", "typo.scene"},
       "",
       "Target @Bal: no item of the scene has that name, did you "
       "mean 'Ball'?"},
      {{"edit", "s.scene", "--object", "Cloud", "--script", "typo.txt", "--save", "o.scene"},
       "click Targets Bal\n",
       "has no row 'Bal' (it has 1 rows), did you mean 'Ball'?"},
      {{"edit", "s.scene", "--object", "Cloud", "--script", "typo.txt", "--save", "o.scene"},
       "pres OK\n",
       "unknown action 'pres', did you mean 'press'?"},
      {{"edit", "s.scene", "--object", "Cloud", "--script", "typo.txt", "--save", "o.scene"},
       "expect enabeld OK\n",
       "expect cannot check 'enabeld', did you mean 'enabled'?"},
      {{"edit", "s.scene", "--object", "Cloud", "--script", "typo.txt", "--save", "o.scene"},
       "press \"Strike Sequense\"\n",
       "has no control 'Strike Sequense', did you mean 'Strike Sequence'? (its controls are"},
      {{"bolt", "--points", kTwo, "--set", "Sdies=3", "--out", "a.lwo"},
       "",
       "no control \"Sdies\", did you mean 'Sides'? (controls:"},
      {{"preview", "obj.lwo", "--view", "fornt", "--out", "a.svg"},
       "",
       "--view takes front, top, side or persp, not 'fornt', did you mean 'front'?"},
      {{"render", "s.scene", "--preview", "--view", "prsp"},
       "",
       "--view takes front, top, side or persp, not 'prsp', did you mean 'persp'?"},
  };
  for (const Case& c : cases) {
    Inputs in;
    std::string typo = kScene;
    // Drops one letter from the Target line and leaves "Object Ball" alone, so the scene has a
    // target that matches nothing and a close name to suggest. The file is written for every row,
    // though a single row renders it.
    typo.replace(typo.find("@Ball"), 5, "@Bal");
    Write(in.file("typo.scene"), typo);
    if (!c.script.empty()) Write(in.file("typo.txt"), c.script);
    const ProgramRun r = Thunderquill(c.args, in.path());
    EXPECT_EQ(r.status, 2) << Shown(c.args) << "\n" << r.errors;
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << Shown(c.args) << "\n" << r.errors;
  }
}

// Each of the project's kinds of file given to each command's reader of another kind is
// named as what it is, with the command that reads it: status 2 (for a scene's Surface file,
// the render's warning).
TEST(Usage, EachKindOfFileGivenToAnotherReaderIsNamedWithItsCommand) {
  struct Kind {
    const char* file;
    const char* name;    // as the message names it
    const char* reader;  // a part of what reads it
  };
  // One row for each kind of file. Inputs supplies all of them except t.tgt and e.env, which the
  // loop below writes.
  const Kind kinds[] = {
      {"s.scene", "a scene", "'thunderquill render'"},
      {"fork.tqo", "a bolt recipe", "'thunderquill load'"},
      {"obj.lwo", "an object file", "'thunderquill bolt --select'"},
      {"blue.srf", "a surface file", "Surface line"},
      {"t.tgt", "a target settings file", "Set Target Parameters dialog loads it"},
      {"e.env", "an envelope file", "no thunderquill command reads it"},
      {"script.txt", "a dialog script", "'thunderquill edit --script'"},
  };
  struct Reader {
    std::vector<std::string> args;  // "F" stands for the file given
    // Must be spelt exactly like a Kind name, because the loop compares the two to skip a reader's
    // own kind. A different spelling would give the reader a file it accepts and then expect a
    // refusal.
    const char* reads;              // the name of the kind it reads
  };
  // Six readers times seven kinds, less the one kind each reader accepts, makes 36 runs. The last
  // row has no "F": the file reaches the render through the Surface line of surface.scene.
  const Reader readers[] = {
      {{"render", "F", "--out", "r"}, "a scene"},
      {{"preview", "F", "--out", "a.svg"}, "an object file"},
      {{"bolt", "--select", "F", "--out", "a.lwo"}, "an object file"},
      {{"load", "F", "--out", "a.lwo"}, "a bolt recipe"},
      {{"edit", "s.scene", "--object", "Cloud", "--script", "F", "--save", "o.scene"},
       "a dialog script"},
      {{"render", "surface.scene", "--out", "r"}, "a surface file"},
  };
  for (const Reader& reader : readers) {
    for (const Kind& kind : kinds) {
      // Turning one side into a std::string makes this compare the characters; two const char
      // pointers would be compared as addresses.
      if (reader.reads == std::string(kind.name)) continue;
      Inputs in;
      Write(in.file("t.tgt"), "SegLen 0.25\nTwist 0.9\nBranches 6\n");
      Write(in.file("e.env"), "LWEN\n1\n1\n2\n0\n0 1 0 0 0\n48\n1 0 0 0 0\n");
      std::string scene = kScene;
      // Inserting before "  EndPlugin" puts the line inside Cloud's plugin block, for example "
      // Surface fork.tqo".
      scene.insert(scene.find("  EndPlugin"), std::string("    Surface ") + kind.file + "\n");
      Write(in.file("surface.scene"), scene);
      std::vector<std::string> args = reader.args;
      // Replaces arguments that are exactly "F", so a name that merely contains the letter is left
      // as it is.
      std::replace(args.begin(), args.end(), std::string("F"), std::string(kind.file));
      const ProgramRun r = Thunderquill(args, in.path());
      // A wrong Surface file does not stop the render: the same words are expected on stderr, but
      // the status is 0 rather than 2.
      const bool warning = reader.reads == std::string("a surface file");
      EXPECT_EQ(r.status, warning ? 0 : 2) << Shown(args) << "\n" << r.errors;
      // For fork.tqo given to render this is "a bolt recipe, not a scene: ". The closing colon and
      // blank require the message to go on, and the check on kind.reader looks for the command or
      // dialog that takes the file.
      const std::string says = std::string(kind.name) + ", not " + reader.reads + ": ";
      EXPECT_NE(r.errors.find(kind.file), std::string::npos) << Shown(args) << "\n" << r.errors;
      EXPECT_NE(r.errors.find(says), std::string::npos)
          << Shown(args) << " should say: " << says << "\n"
          << r.errors;
      EXPECT_NE(r.errors.find(kind.reader), std::string::npos) << Shown(args) << "\n" << r.errors;
    }
  }
}

// Follows the mark through a whole round trip: edit reads a scene that starts with it, the saved
// copy must still start with it, and render must accept that copy.
TEST(Usage, ASceneWithAByteOrderMarkIsEditedInPlaceOfItsBlock) {
  Inputs in;
  const ProgramRun edit = Thunderquill(
      {"edit", "bom.scene", "--object", "Cloud", "--script", "script.txt", "--save", "o.scene"},
      in.path());
  ASSERT_EQ(edit.status, 0) << edit.errors;
  std::string saved;
  // 64u << 20 is 67108864 bytes, the size limit for this read. ASSERT is used because the checks
  // after it mean nothing without the text.
  ASSERT_TRUE(tq::ReadWholeFile(in.file("o.scene"), saved, 64u << 20));
  EXPECT_EQ(saved.rfind(std::string(kBom) + "ThunderquillScene 1", 0), 0u) << "kept as it was";
  EXPECT_NE(saved.find("Object Cloud\n"), std::string::npos) << saved;
  const ProgramRun render = Thunderquill({"render", "o.scene", "--out", "r"}, in.path());
  EXPECT_EQ(render.status, 0) << render.errors;
}

TEST(Usage, EveryCommandMakesTheMissingFoldersOfWhatItWrites) {
  // Neither "new" nor "deeper" exists, so two levels have to be made. For render, --out is itself
  // the folder, and --save-scene writes into that same one.
  const std::vector<std::string> cases[] = {
      {"bolt", "--points", kTwo, "--out", "new/deeper/a.lwo"},
      {"load", "fork.tqo", "--out", "new/deeper/a.lwo"},
      {"preview", "obj.lwo", "--out", "new/deeper/a.svg"},
      {"render", "s.scene", "--out", "new/deeper", "--save-scene", "new/deeper/s.scene"},
      {"edit", "s.scene", "--object", "Cloud", "--script", "script.txt", "--save",
       "new/deeper/s.scene"},
  };
  for (const auto& args : cases) {
    // Has to be inside the loop: with a shared folder the first command would create new/deeper
    // and the later ones would pass without making anything.
    Inputs in;
    const ProgramRun r = Thunderquill(args, in.path());
    EXPECT_EQ(r.status, 0) << Shown(args) << "\n" << r.errors;
    EXPECT_TRUE(std::filesystem::is_directory(in.file("new/deeper"))) << Shown(args);
  }
}

// A working folder is a folder the command writes into (default.tqo at the least): every
// command makes a missing one, and one it cannot make is status 1 with the same words.
TEST(Usage, EveryCommandMakesAMissingWorkingFolder) {
  const std::vector<std::string> cases[] = {
      {"render", "s.scene", "--out", "r"},
      {"bolt", "--points", kTwo, "--out", "a.lwo"},
      {"load", "fork.tqo", "--out", "a.lwo"},
      {"edit", "s.scene", "--object", "Cloud", "--script", "script.txt", "--save", "o.scene"},
  };
  for (const auto& command : cases) {
    // The second path cannot be made because obj.lwo is a regular file, so nothing can exist
    // beneath it. This fails whatever rights the user running the test has.
    for (const char* workdir : {"new/deeper", "obj.lwo/w"}) {
      Inputs in;
      std::vector<std::string> args = command;
      // The inputs stay in the folder the program runs in, not in the working folder, so the
      // status 0 expected for new/deeper also shows that s.scene and fork.tqo are not looked up
      // under --workdir.
      args.insert(args.end(), {"--workdir", workdir});
      const ProgramRun r = Thunderquill(args, in.path());
      // workdir is a const char pointer, so the std::string is what makes this a comparison of
      // text.
      if (workdir == std::string("new/deeper")) {
        EXPECT_EQ(r.status, 0) << Shown(args) << "\n" << r.errors;
        EXPECT_TRUE(std::filesystem::exists(in.file("new/deeper/default.tqo"))) << Shown(args);
      } else {
        EXPECT_EQ(r.status, 1) << Shown(args) << "\n" << r.errors;
        EXPECT_NE(r.errors.find("cannot make the folder obj.lwo/w"), std::string::npos)
            << Shown(args) << "\n"
            << r.errors;
      }
    }
  }
}

// "9,5-2" has to expand to 9, 5, 4, 3, 2: a range may run downwards and the list is not sorted.
// Point i lies at x = i, so the x values in the result show the order directly.
TEST(Usage, SelectTakesTheListedPointsInTheOrderGiven) {
  Inputs in;
  // From point 9 back to point 2: the bolt starts at x = 9 and ends at x = 2.
  const ProgramRun r =
      Thunderquill({"bolt", "--select", "obj.lwo:9,5-2", "--set", "Segment Limit=Level", "--set",
                    "Subdivide Level=0", "--out", "a.lwo"},
                   in.path());
  ASSERT_EQ(r.status, 0) << r.errors;
  tqhost::LwobObject o;
  std::string bytes, error;
  ASSERT_TRUE(tq::ReadWholeFile(in.file("a.lwo"), bytes, tqhost::kMaxObjectFileBytes, error))
      << error;
  ASSERT_TRUE(tqhost::ReadLwob(bytes, o, error)) << error;
  // The file's ten points stay; the bolt through the five selected points follows them.
  ASSERT_GE(o.pointCount(), 15u);
  const std::vector<float> xs = {9, 5, 4, 3, 2};
  // The new points start after the original ten, so k = 0 reads index 30 and k = 4 reads index 42.
  // Exact comparison is fine because small whole numbers have exact float values.
  for (std::size_t k = 0; k < xs.size(); ++k) EXPECT_EQ(o.points[3 * (10 + k)], xs[k]) << k;
}

}  // namespace
}  // namespace tqtest
