// thunderquill render: a scene evaluated frame by frame by the Layout module, the object file
// of every carrying object and frame collected in one folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "closest_name.h"
#include "command_failure.h"
#include "commands.h"
#include "ended_temporaries.h"
#include "file_io.h"
#include "file_status.h"
#include "folder_claim.h"
#include "folder_lock.h"
#include "frame_claim.h"
#include "frame_file_names.h"
#include "frame_range_checks.h"
#include "gltf_object.h"
#include "interrupts.h"
#include "layout_session.h"
#include "make_folders.h"
#include "name_list.h"
#include "named_file_checks.h"
#include "object_name_checks.h"
#include "option_reader.h"
#include "render_gltf.h"
#include "render_plan.h"
#include "render_preview.h"
#include "scene_parser.h"
#include "scene_render.h"
#include "scene_warnings.h"
#include "scene_writer.h"
#include "slice_warm_up.h"
#include "stale_frame_files.h"
#include "strike_report_file.h"
#include "surface_checks.h"
#include "work_folder_supply.h"
#include "working_directory.h"

namespace tqhost {
namespace {

const char kRenderHelpHead[] =
    "usage: thunderquill render SCENE [--frames A-B] [--out DIR] [--workdir DIR]\n"
    "                          [--save-scene FILE] [--preview [--view VIEW]] [--gltf FILE]\n"
    "                          [--strict] [--quiet] [--verbose] [--cold] [--clean]\n"
    "                          [--report FILE]\n"
    "\n"
    "Loads SCENE (a Thunderquill scene file, see docs/scene-format.md) into the replacement\n"
    "Layout host, loads the Layout module (zarqi_lw.p in the module folder) as Layout does,\n"
    "and evaluates every object that carries the Thunderquill handler on every frame of the\n"
    "range. The object file the module tells the host to load is placed at\n"
    "DIR/<object>.<frame>.lwo (as a second name of the same file where the file system\n"
    "allows, else as a copy), where <object> is the object's name with every character but\n"
    "letters, digits, '.', '_' and '-' made '_', followed by _<its identifier in hex> when an\n"
    "earlier object already has that name in any letter case, and <frame> has 4 digits, or\n"
    "as many as the widest frame of the scene or the range needs, the same for every file\n"
    "of the run.\n"
    "\n";

const char kRenderHelpTail[] =
    "\n"
    "Warnings: before rendering, every input the module will ignore, change or cannot\n"
    "honour is named on stderr, one line each, FILE:LINE: warning: ... (docs/scene-format.md\n"
    "has the keys of the block and their ranges): an unknown key, a value that is not (all)\n"
    "a number or lies outside what the dialogs accept, a Target that names no item, a\n"
    "surface file that is missing, not IFF or without a SURF chunk (those bolts wear\n"
    "'Default'), frames of the range the module never strikes (strike frames cover 0 to\n"
    "2007 only) and a --frames range outside the scene's. Notes (FILE:LINE: note: ...) name\n"
    "targets without a surface in a scene where others have one: they wear the surface of\n"
    "the strike before them (--verbose explains). Warnings change nothing the module does\n"
    "or writes.\n"
    "\n"
    "Ranges of 100 frames or more report progress on stderr: a line rewritten in place on a\n"
    "terminal, else a line every 5 seconds at most and one at the end. A line on stdout sums\n"
    "up the frames, the bolts (chains that start at their source's origin) and the points of\n"
    "the copied files; with --preview a second line counts the pictures. An object file the\n"
    "module named that is missing, stale (not written for that frame), damaged or cannot be\n"
    "copied is reported (exit status 1); so is a working folder that another run keeps for\n"
    "longer than 2 seconds, an output folder where another run writes some of the same files\n"
    "(runs whose frames do not overlap share one), or a link or a file not a lock at a lock's\n"
    "name (see README: what runs may share). A run removes, in the folders it locks, the\n"
    "temporary files of runs that ended, and says how many.\n";

const CommandHelp kRenderHelp{
    kRenderHelpHead,
    20,
    kRenderHelpTail,
    {"--frames", "--out", "--workdir", "--save-scene", "--preview", "--view", "--gltf", "--strict",
     "--quiet", "--verbose", "--report", "--clean", "--cold"}};

constexpr CommandFailure Fail{"render"};

// A frame number: optional sign and decimal digits, within the scene format's limits.
std::size_t ReadFrame(const std::string& text, std::size_t at, std::int32_t& out) {
  // Returns the number of characters used, sign included, or 0 when there is no number at that
  // position; out is written only on success. "-5--1" read at 0 gives -5 and returns 2, so the
  // caller finds the separating '-' at index 2.
  std::size_t i = at;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative || (i < text.size() && text[i] == '+')) ++i;
  const std::size_t digits = i;
  std::int64_t v = 0;
  // Stopping after 8 digits keeps v at 99999999 or less, so it cannot overflow. A ninth digit is
  // left unread, and ParseFrames then rejects the text because neither its end nor a '-' follows
  // the number.
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - digits < 8)
    v = v * 10 + (text[i++] - '0');
  if (i == digits || v > kMaxFrameMagnitude) return 0;
  out = std::int32_t(negative ? -v : v);
  return i - at;
}

// Accepts "A" or "A-B" and leaves range.step alone, so the scene's step stays in force. "-5--1"
// splits into -5 (2 characters), the '-' and -1 (2 characters), and 2 + 1 + 2 equals the length of
// 5. Text left over after B or a B below A fails, with range unchanged.
bool ParseFrames(const std::string& text, FrameRange& range) {
  std::int32_t a = 0, b = 0;
  const std::size_t n = ReadFrame(text, 0, a);
  if (n == 0) return false;
  if (n == text.size()) {
    range.first = range.last = a;
    return true;
  }
  if (text[n] != '-') return false;
  const std::size_t m = ReadFrame(text, n + 1, b);
  if (m == 0 || n + 1 + m != text.size() || b < a) return false;
  range.first = a;
  range.last = b;
  return true;
}

struct RenderOptions {
  std::string scene;
  std::optional<std::string> frames;
  std::string out = "render";
  std::string workdir;
  std::string saveScene;
  std::string report;
  std::string gltf;
  ReportFormat reportFormat = ReportFormat::Json;
  bool preview = false;
  bool strict = false;
  bool quiet = false;
  bool verbose = false;
  bool cold = false;
  bool clean = false;
  ViewKind view = ViewKind::Front;
};

// The options in the order they are read; the help lists them in its own (kRenderHelp).
std::vector<OptionRow> OptionTable(RenderOptions& o, std::string& view) {
  return {
      {"scene", "SCENE", &o.scene},
      {"--frames", "A-B", &o.frames,
       "frames A to B (or a single frame A), stepping by the scene's\n"
       "FrameStep; negative frames are written as in -5--1.\n"
       "Default: the scene's FirstFrame to LastFrame. The files are\n"
       "exactly those of a whole run: the module carries surfaces and\n"
       "random state from frame to frame, so the scene's frames before A\n"
       "are evaluated first, in order, without writing them (see --cold).\n"
       "The module strikes frames 0 to 2007 only."},
      {"--out", "DIR", &o.out,
       "where the frames' object files go (default: render), created if\n"
       "missing"},
      {"--workdir", "DIR", &o.workdir,
       "the host's current directory while the module runs (default: the\n"
       "current one): the module reads default.tqo, default.tgt and the\n"
       "targets' surface files there, writes its object files there, and\n"
       "writes default.tqo back when it shuts down. Each of those files\n"
       "that DIR lacks is first copied in from the current folder, else\n"
       "from the scene's (never linked, never over anything, never a\n"
       "name that is absolute or has a '..' part), and named in a note;\n"
       "one that DIR holds with other bytes is named in a warning"},
      {"--save-scene", "FILE", &o.saveScene,
       "after rendering, save the scene with the blocks the module saves"},
      {"--report", "FILE", &o.report,
       "write a record of the run: per frame and carrying object the\n"
       "targets struck (by name) with the surface each bolt wears, the\n"
       "bolts, points and file written; and the warnings. JSON for a FILE\n"
       "ending in .json, CSV for .csv"},
      {"--preview", "", &o.preview,
       "also draw every frame as DIR/preview.<frame>.svg (each object's\n"
       "bolts placed by its position and axes, every item marked) and\n"
       "write DIR/index.html, which plays them at the scene's rate"},
      {"--gltf", "FILE", &o.gltf,
       "also write the run as one animated glTF file (.glb or .gltf):\n"
       "every frame file a mesh shown on its frame only, placed where its\n"
       "object stands then, and the scene's items as empty nodes\n"
       "(docs/file-formats.md)"},
      {"--strict", "", &o.strict,
       "any warning stops the run with status 2 before anything is written\n"
       "(the module only reads and writes back its default.tqo, and the\n"
       "copies --workdir made stay)"},
      {"--quiet", "", &o.quiet,
       "print nothing but errors: no warnings, notes, progress or summary"},
      {"--verbose", "", &o.verbose, "explain each kind of note at length, once"},
      {"--cold", "", &o.cold,
       "render --frames A-B with a fresh module at A, without evaluating\n"
       "the frames before it first (the files may then differ from those\n"
       "of a whole run)"},
      {"--clean", "", &o.clean,
       "first remove the frame files of these objects, and the pictures\n"
       "and index.html of an earlier --preview, that DIR holds from an\n"
       "earlier run and no run of this scene writes (its other frames are\n"
       "other slices', and a file another run writes then stays); without\n"
       "it they are named in a warning and stay"},
      {"--view", "VIEW", &view, "the view of the previews: front (default), top, side or persp"},
  };
}

// 0 to go on, -1 after --help, else the exit code.
int ReadOptions(int argc, char** argv, OptionReader& args, RenderOptions& o) {
  std::string view;
  args.declare(OptionTable(o, view));
  if (const int code = args.read(argc, argv)) return code;
  if (args.given("--view") && !o.preview)
    return args.usage("--view chooses the view of --preview, which is not given");
  if (args.given("--view")) {
    const auto kind = ParseViewKind(view);
    if (!kind)
      return args.usage("--view takes front, top, side or persp, not '" + view + "'" +
                        DidYouMean(view, {"front", "top", "side", "persp"}));
    o.view = *kind;
  }
  if (o.scene.empty()) return args.usage("no scene file given");
  if (!o.report.empty() && !ReportFormatOf(o.report, o.reportFormat))
    return args.usage("--report takes a file ending in .json or .csv, not '" + o.report + "'");
  if (!o.gltf.empty() && !GltfFormOf(o.gltf))
    return args.usage("--gltf takes a file ending in .glb or .gltf, not '" + o.gltf + "'");
  return 0;
}

bool Interrupted() {
  return Interruption() != 0;
}

// "1 frame", "2 frames".
std::string Count(std::size_t n, const char* noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// How long a run waits for another run to leave a folder it needs.
constexpr std::chrono::milliseconds kLockPatience{2000};

// Locks folder for the run. A folder no lock can be made in is used all the same, with a
// note: nothing can be written there, by this run or another. False when another run has it
// or something not a lock file stands at the lock's name.
bool LockFolder(const std::string& folder, bool quiet, std::unique_ptr<FolderLock>& lock,
                std::string& error) {
  lock = std::make_unique<FolderLock>(folder, kLockPatience);
  if (lock->state() == FolderLock::State::InUse || lock->state() == FolderLock::State::Foreign) {
    error = lock->message();
    return false;
  }
  if (!lock->note().empty() && !quiet)
    std::fprintf(stderr, "thunderquill render: note: %s\n", lock->note().c_str());
  // Only a run holding the folder may take what killed runs left there.
  if (lock->state() == FolderLock::State::Held)
    if (const std::size_t swept = RemoveEndedTemporaries(folder); swept && !quiet)
      std::fprintf(stderr,
                   "thunderquill render: note: removed %zu temporary file%s that ended runs left "
                   "in %s\n",
                   swept, swept == 1 ? "" : "s", folder.c_str());
  if (lock->state() == FolderLock::State::Unavailable && !quiet)
    std::fprintf(stderr, "thunderquill render: note: %s; runs sharing it are not kept apart\n",
                 lock->message().c_str());
  return true;
}

// The file clock once it has moved on from now: every file written before this call has an
// earlier time than it, every file written after it none earlier (where the file system keeps
// the clock's precision). The clock moves at least every few milliseconds.
std::int64_t FileClockAfterNow() {
  const std::int64_t now = FileClockNow();
  std::int64_t later = now;
  // Gives up after 100 sleeps of at least 1 ms each and then returns the unchanged time, so a
  // clock that stands still cannot hang the run.
  for (int tries = 0; tries < 100 && later == now; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    later = FileClockNow();
  }
  return later;
}

FrameRange SceneRange(const Scene& scene) {
  return {scene.firstFrame, scene.lastFrame, scene.frameStep};
}

// Asks the file system rather than comparing text, so two spellings of one folder, or a link to
// it, count as the same. An error, such as a folder that does not exist, counts as different.
bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

// "3 frame files", or "3 files" when pictures or a page are among them.
std::string StaleCount(const std::vector<std::string>& files) {
  const bool frames = std::all_of(files.begin(), files.end(), [](const std::string& f) {
    return f.size() > 4 && f.compare(f.size() - 4, 4, ".lwo") == 0;
  });
  return Count(files.size(), frames ? "frame file" : "file");
}

// The warning that files of an earlier run stay beside this run's.
std::string StaleFilesWarning(const std::vector<std::string>& files) {
  const std::string count = StaleCount(files);
  const bool frames = count.find("frame") != std::string::npos;
  return count +
         (frames ? " of these objects from an earlier run"
                 : " of an earlier run (these objects' frames, its preview pictures and page)") +
         " will stay beside this run's, not rewritten: " + NameList(files, ", ") +
         " (--clean removes them first)";
}

// Prints the first 20 lines and then the number left out, so 23 problems give 20 lines and "...
// and 3 more". An empty list prints nothing.
void Report(const char* what, const std::vector<std::string>& lines) {
  constexpr std::size_t kShown = 20;
  for (std::size_t i = 0; i < lines.size() && i < kShown; ++i)
    std::fprintf(stderr, "thunderquill render: %s%s\n", what, lines[i].c_str());
  if (lines.size() > kShown)
    std::fprintf(stderr, "thunderquill render: ... and %zu more\n", lines.size() - kShown);
}

// What a run holds from its options to its summary. The members end in reverse order, so the
// module shuts down before the folders' locks are let go and the working folder is left.
struct RenderRun {
  RenderOptions o;
  Scene scene;
  FrameRange range;
  BlockCheck blocks;
  HostWarnings warnings;
  // The module runs in the working directory: the user's paths must not move with it.
  std::string out, saveScene, report, gltf;
  std::optional<ScopedWorkingDirectory> folder;
  std::string workFolder;
  SupplyFolders supplyFolders;  // where the command started, the scene's folder
  bool ownWorkFolder = false;   // --workdir names a folder the command did not start in
  std::int64_t runStart = 0;
  std::unique_ptr<FolderLock> workLock;
  std::unique_ptr<FolderClaim> outClaim;
  std::unique_ptr<LayoutSession> session;
  RenderPlan plan;
  std::optional<StrikeReport> strikes;     // with --report
  std::optional<RenderPreviews> previews;  // with --preview
  std::optional<RenderGltf> animation;     // with --gltf
};

// Prints the warnings unless --quiet; whether --strict stops the run at them.
bool Warn(const RenderOptions& o, const HostWarnings& found) {
  if (!o.quiet) PrintHostWarnings(found, stderr, o.verbose);
  return o.strict && HasWarnings(found);
}

// The scene read, its frames chosen and the warnings on its own text given.
int LoadScene(OptionReader& args, RenderRun& run) {
  const RenderOptions& o = run.o;
  std::string error;
  if (const int status = SceneLoadStatus(LoadSceneFile(o.scene, run.scene, error)))
    return Fail(status, error);
  run.range = SceneRange(run.scene);
  if (o.frames && !ParseFrames(*o.frames, run.range))
    return args.usage(
        "--frames needs A-B with whole frames A <= B from -1000000 to 1000000, not '" + *o.frames +
        "'");
  if (!o.gltf.empty() && !RenderGltf::CanTime(run.range, error)) return Fail(2, error);

  run.blocks = CheckBlocks(run.scene, o.scene);
  run.warnings = run.blocks.warnings;
  for (HostWarning& w : CheckFrameRange(run.scene, o.scene, run.range, o.frames.value_or("")))
    run.warnings.push_back(std::move(w));
  if (Warn(o, run.warnings))
    return Fail(2, "--strict: stopped at the warnings above; nothing written");
  return 0;
}

// Prints the findings that refuse the scene; the exit status, or 0 when there are none.
int Refuse(const HostWarnings& refused, const char* why) {
  for (const HostWarning& r : refused) std::fprintf(stderr, "%s\n", FormatRefusal(r).c_str());
  return refused.empty() ? 0 : Fail(2, why);
}

// The files the scene names checked before anything is written: every carrier's Name, as
// the module writes its object file under it, so one that leaves the working folder or names
// a file of the run refuses the scene; and the kind of each file the module will read.
int CheckNamedFiles(const RenderRun& run) {
  const RenderOptions& o = run.o;
  RunFiles files;
  files.workFolder = AbsolutePath(o.workdir.empty() ? "." : o.workdir);
  files.outFolder = AbsolutePath(o.out);
  std::vector<LWItemID> carriers;
  for (const SceneItem& item : run.scene.items(LW_ITEM_OBJECT))
    if (item.hasHandler) carriers.push_back(item.id);
  files.stems = OutputStems(run.scene, carriers);
  files.previews = o.preview;
  for (const std::string& file : {o.scene, o.saveScene, o.report})
    if (!file.empty()) files.files.push_back(AbsolutePath(file));
  HostWarnings refused = CheckObjectFileNames(run.scene, o.scene, files);
  for (HostWarning& r : CheckNamedFileKinds(run.scene, o.scene, files.workFolder))
    refused.push_back(std::move(r));
  return Refuse(refused, "the scene names files the run may not write or read; nothing written");
}

// The working folder entered, checked and locked, and the time the run began.
int EnterWorkFolder(RenderRun& run) {
  const RenderOptions& o = run.o;
  run.out = AbsolutePath(o.out);
  run.saveScene = o.saveScene.empty() ? "" : AbsolutePath(o.saveScene);
  run.report = o.report.empty() ? "" : AbsolutePath(o.report);
  run.gltf = o.gltf.empty() ? "" : AbsolutePath(o.gltf);
  run.supplyFolders.start = CurrentDirectory();
  run.supplyFolders.scene = std::filesystem::path(AbsolutePath(o.scene)).parent_path().string();
  const std::string sceneFolder = std::filesystem::path(o.scene).parent_path().generic_string();
  run.supplyFolders.sceneShown = sceneFolder.empty() ? "." : sceneFolder;
  run.folder.emplace(o.workdir);
  if (!run.folder->ok()) return Fail(1, run.folder->error());
  // The module writes its object files where it runs; it cannot say that it failed to.
  std::string why;
  if (!CurrentDirectoryWritable(why))
    return Fail(1, "cannot write in the working folder " +
                       (o.workdir.empty() ? CurrentDirectory() : o.workdir) + ": " + why +
                       " (the module writes its object files there)");
  // The module reads and writes its own files in the working folder for the whole session,
  // and the frames go to the output folder: no other run may share either meanwhile.
  run.workFolder = CurrentDirectory();
  const std::int64_t clockStart = FileClockAfterNow();
  std::string error;
  if (!LockFolder(run.workFolder.empty() ? "." : run.workFolder, o.quiet, run.workLock, error))
    return Fail(1, error);
  // A file system that keeps coarser times than the clock stamps the lock earlier.
  run.runStart = run.workLock->state() == FolderLock::State::Held
                     ? std::min(clockStart, run.workLock->stamp())
                     : clockStart;
  return 0;
}

// --workdir naming a folder of its own: the files the module reads there copied in, where it
// has none, from where a run without --workdir reads them (work_folder_supply.h). Its
// warnings stop a --strict run before anything is copied.
int FillWorkFolder(RenderRun& run) {
  const RenderOptions& o = run.o;
  SupplyFolders& folders = run.supplyFolders;
  run.ownWorkFolder = !o.workdir.empty() && !SameFolder(run.workFolder, folders.start);
  if (!run.ownWorkFolder) return 0;
  folders.work = run.workFolder;
  folders.workShown = o.workdir;
  const WorkFolderSupply supply = PlanWorkFolderSupply(run.scene, folders);
  if (Warn(o, supply.warnings))
    return Fail(2, "--strict: stopped at the warnings above; nothing written");
  run.warnings.insert(run.warnings.end(), supply.warnings.begin(), supply.warnings.end());
  std::string error;
  if (!SupplyWorkFolder(supply, folders, error)) return Fail(1, error);
  if (const std::string note = SupplyNote(supply, folders); !note.empty() && !o.quiet)
    std::fprintf(stderr, "thunderquill render: note: %s\n", note.c_str());
  return 0;
}

// The frame files of these objects that the out folder holds from an earlier run and no run
// of the scene with these options writes, and the pictures and page of an earlier --preview
// likewise (all of them when this run draws none); unlisted says why the folder could not be
// looked through, if it could not.
std::vector<std::string> StaleFiles(const RenderRun& run, std::string& unlisted) {
  const RenderPlan& plan = run.plan;
  // Slices of the scene write its other frames: only what no run of it writes is stale.
  const std::vector<FrameRange> written{SceneRange(run.scene), plan.range};
  std::vector<std::string> files =
      StaleFrameFiles(run.out, plan.stems, written, plan.digits, ".lwo", unlisted);
  for (std::string& f :
       StaleFrameFiles(run.out, {"preview"}, run.o.preview ? written : std::vector<FrameRange>{},
                       plan.digits, ".svg", unlisted))
    files.push_back(std::move(f));
  std::error_code ec;
  if (!run.o.preview && std::filesystem::is_regular_file(run.out + "/index.html", ec))
    files.push_back("index.html");
  std::sort(files.begin(), files.end());
  return files;
}

// The module started on the scene's blocks, the run planned, and the warnings that need the
// loaded blocks (surfaces) or the plan's file names (an earlier run's files) given.
int StartModule(RenderRun& run) {
  const RenderOptions& o = run.o;
  std::string error;
  run.session = LayoutSession::Start(LayoutModulePath(), run.scene, error);
  if (!run.session) return Fail(1, error);
  run.plan = PlanRender(*run.session, run.range);
  if (const int code = Refuse(CheckLoadedSurfaceKinds(run.plan.blocks, o.scene, run.workFolder),
                              "the module's targets wear surface files it cannot read; nothing "
                              "rendered"))
    return code;
  HostWarnings surfaces = CheckSurfaces(run.scene, o.scene, run.blocks.objects, run.plan.blocks,
                                        run.ownWorkFolder ? o.workdir : "");
  if (!o.clean) {
    std::string unlisted;
    if (const std::vector<std::string> files = StaleFiles(run, unlisted); !files.empty())
      surfaces.push_back({o.out, 0, StaleFilesWarning(files)});
    if (!unlisted.empty())
      surfaces.push_back(
          {o.out, 0, "cannot look for frame files an earlier run left: " + unlisted});
  }
  if (Warn(o, surfaces)) return Fail(2, "--strict: stopped at the warnings above; nothing written");
  run.warnings.insert(run.warnings.end(), surfaces.begin(), surfaces.end());
  return 0;
}

// The out folder claimed for the run's files, beside other runs writing other frames of it
// (frame_claim.h). A folder no claim can be made in is used all the same, with a note, as a
// folder no lock can be made in. False when a run writes some of the same files there, has
// the whole folder, or something not a lock stands at a lock's name.
bool ClaimOutFolder(RenderRun& run, std::string& error) {
  FrameClaim claim{run.plan.range, run.plan.stems, {}};
  if (run.o.preview) {
    claim.stems.push_back("preview");
    claim.files.push_back("index.html");
  }
  const std::string& shown = run.o.out;
  run.outClaim = std::make_unique<FolderClaim>(
      run.out, FrameClaimSummary(claim), FormatFrameClaim(claim),
      [&](const LiveClaim& theirs) { return FrameClaimClash(shown, claim, theirs); },
      kLockPatience);
  const FolderClaim& held = *run.outClaim;
  using State = FolderClaim::State;
  if (held.state() == State::InUse || held.state() == State::Clashes ||
      held.state() == State::Foreign) {
    error = held.message();
    return false;
  }
  if (run.o.quiet) return true;
  for (const std::string& note : held.notes())
    std::fprintf(stderr, "thunderquill render: note: %s\n", note.c_str());
  if (const std::size_t swept = held.swept())
    std::fprintf(stderr,
                 "thunderquill render: note: removed %zu temporary file%s that ended runs left "
                 "in %s\n",
                 swept, swept == 1 ? "" : "s", run.out.c_str());
  if (held.state() == State::Unavailable)
    std::fprintf(stderr, "thunderquill render: note: %s; runs sharing it are not kept apart\n",
                 held.message().c_str());
  return true;
}

// A file the run writes after its frames, checked before them so that a wrong path fails at
// once, not after the whole render: no folder at its name, its folder made and writable (the
// file is written there under a temporary name and renamed).
bool CanWriteFile(const std::string& path, const std::string& shown, std::string& error) {
  std::error_code ec;
  std::string why;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (std::filesystem::is_directory(path, ec))
    why = "Is a directory";
  else if (!MakeParentFolders(path, error))
    return false;
  else if (FolderWritable(parent.empty() ? "." : parent.string(), why))
    return true;
  error = "cannot write " + shown + ": " + why + " (checked before the first frame)";
  return false;
}

// Every path the run writes, checked before the first frame: the out folder, the pictures
// and page of --preview, --save-scene and --report.
int CheckOutputs(const RenderRun& run) {
  const RenderOptions& o = run.o;
  std::string error, why;
  if (!MakeFolders(run.out, error)) return Fail(1, error);
  if (!FolderWritable(run.out, why))
    return Fail(1, "cannot write in the output folder " + o.out + ": " + why);
  std::vector<std::string> files;
  if (o.preview) {
    files.push_back("index.html");
    const FrameRange& r = run.plan.range;
    for (std::size_t i = 0; i < r.count(); ++i)
      files.push_back(
          FrameFileName("preview", r.first + std::int32_t(i) * r.step, run.plan.digits, ".svg"));
  }
  // The out folder was found writable above: each picture only needs no folder at its name.
  for (const std::string& f : files)
    if (std::error_code ec; std::filesystem::is_directory(run.out + "/" + f, ec))
      return Fail(1, "cannot write " + o.out + "/" + f +
                         ": Is a directory (checked before the first frame)");
  if (!run.saveScene.empty() &&
      !CanWriteFile(run.saveScene, "the scene file " + o.saveScene, error))
    return Fail(1, error);
  if (!run.report.empty() && !CanWriteFile(run.report, "the report " + o.report, error))
    return Fail(1, error);
  if (!run.gltf.empty() && !CanWriteFile(run.gltf, "the glTF file " + o.gltf, error))
    return Fail(1, error);
  return 0;
}

// Everything the frames need: the working folder, the module and its plan, the out folder.
int Prepare(RenderRun& run) {
  if (const int code = CheckNamedFiles(run)) return code;
  if (const int code = EnterWorkFolder(run)) return code;
  if (const int code = FillWorkFolder(run)) return code;
  if (const int code = StartModule(run)) return code;
  if (const int code = CheckOutputs(run)) return code;
  std::string error;
  // The working folder is locked already when the frames go there.
  if (!SameFolder(run.out, run.workFolder) && !ClaimOutFolder(run, error)) return Fail(1, error);
  return 0;
}

// --clean: the files StaleFiles names removed before the first frame.
int Clean(const RenderRun& run) {
  const RenderOptions& o = run.o;
  if (!o.clean) return 0;
  std::string unlisted;
  std::vector<std::string> files = StaleFiles(run, unlisted);
  if (!unlisted.empty()) return Fail(1, "--clean: cannot look through " + unlisted);
  // A run of another version of the scene may be writing some of them right now.
  std::vector<std::pair<ClaimedFiles, std::string>> others;  // with the run's pid
  if (run.outClaim)
    for (const LiveClaim& other : run.outClaim->others()) others.emplace_back(other, other.pid);
  std::vector<std::string> kept;
  std::erase_if(files, [&](const std::string& f) {
    for (const auto& [claimed, pid] : others)
      if (claimed.covers(f)) {
        kept.push_back(f + " (pid " + pid + ")");
        return true;
      }
    return false;
  });
  if (!kept.empty() && !o.quiet)
    std::fprintf(stderr, "thunderquill render: --clean leaves %s that other runs write now: %s\n",
                 Count(kept.size(), "file").c_str(), NameList(kept, ", ").c_str());
  for (const std::string& f : files) {
    std::error_code ec;
    if (!std::filesystem::remove(run.out + "/" + f, ec) && ec)
      return Fail(1, "--clean: cannot remove " + o.out + "/" + f + ": " + ec.message());
  }
  if (!files.empty() && !o.quiet)
    std::fprintf(stderr, "thunderquill render: --clean removed %s of an earlier run from %s\n",
                 StaleCount(files).c_str(), o.out.c_str());
  return 0;
}

// Unless --cold, the scene's frames before a slice that can set what reaches it evaluated
// first (slice_warm_up.h).
void WarmUpSlice(RenderRun& run) {
  if (run.o.cold) return;
  std::vector<std::vector<SavedTarget>> targets;
  for (const std::vector<std::string>& block : run.plan.blocks)
    targets.push_back(SavedTargets(block));
  const std::vector<std::int32_t> frames =
      FramesReachingSlice(targets, run.scene.firstFrame, run.range, DefaultsMayChange());
  // Said before, as a slice late in a long scene may evaluate many frames first.
  if (!frames.empty() && !run.o.quiet) {
    std::fprintf(stderr,
                 "thunderquill render: evaluating first, without writing, the %s before %d that "
                 "can change the slice's files, so that they are those of a whole run (--cold "
                 "skips this)\n",
                 Count(frames.size(), "frame").c_str(), int(run.range.first));
    std::fflush(stderr);
  }
  WarmUp(*run.session, run.plan.carriers, frames, Interrupted);
}

// The frames: every file placed is recorded for the report and drawn for the pictures from
// the chunks the render checked, without reading it again.
RenderResult Render(RenderRun& run) {
  if (!run.report.empty()) run.strikes.emplace(run.scene, run.plan.carriers, run.plan.targets);
  if (run.o.preview) run.previews.emplace(run.scene, run.plan);
  if (!run.gltf.empty()) run.animation.emplace(run.scene, run.plan, run.gltf);
  FrameObserver observe;
  if (run.strikes || run.previews || run.animation)
    observe = [&run](std::int32_t frame, std::size_t carrier, const LwobChunks& chunks,
                     const BoltCensus& census, const std::string& file) {
      if (run.strikes)
        run.strikes->record(frame, carrier, chunks, census,
                            run.o.out + file.substr(file.find_last_of('/')));
      if (run.previews) run.previews->draw(frame, carrier, chunks);
      if (run.animation) run.animation->add(frame, carrier, chunks);
    };
  return RenderFrames(*run.session, run.plan, run.out, run.runStart, run.o.quiet ? nullptr : stderr,
                      observe, Interrupted);
}

// --report: the record of the run, its warnings and its problems.
int WriteReport(const RenderRun& run, const RenderResult& result) {
  if (run.report.empty()) return 0;
  // An interrupted run reports the frames it did.
  FrameRange done = run.range;
  if (result.frames > 0 && result.frames < run.range.count())
    done.last = std::int32_t(done.first + std::int64_t(result.frames - 1) * done.step);
  const ReportContents contents{run.o.scene, done, &*run.strikes, &run.warnings, &result.problems};
  std::string error, why;
  if (!MakeParentFolders(run.report, error)) return Fail(1, error);
  if (!tq::ReplaceFile(run.report, FormatStrikeReport(contents, run.o.reportFormat),
                       tq::FileMode::Binary, why))
    return Fail(1, "cannot write the report " + run.o.report + ": " + why);
  return 0;
}

// After the frames: the scene saved, the module shut down, the pictures and the report
// written, and the run summed up.
int Finish(RenderRun& run, const RenderResult& result) {
  const RenderOptions& o = run.o;
  std::string error;
  if (!run.saveScene.empty()) {
    run.session->saveScene();
    if (!MakeParentFolders(run.saveScene, error) || !SaveSceneFile(run.saveScene, run.scene, error))
      return Fail(1, error);
  }
  run.session.reset();  // shutdown writes default.tqo

  std::size_t pictures = 0;
  if (run.previews) run.previews->keepFirst(result.frames);  // all but for an interrupted run
  if (run.previews && !run.previews->write(run.out, o.view, pictures, error)) return Fail(1, error);
  if (run.animation && !run.animation->write(error)) return Fail(1, error);
  if (const int code = WriteReport(run, result)) return code;

  if (!o.quiet) Report("note: ", result.notes);
  Report("", result.problems);
  if (o.quiet) return result.problems.empty() ? 0 : 1;
  std::printf("rendered %s of %s to %s: %s, %s, %s\n", Count(result.frames, "frame").c_str(),
              Count(run.plan.carriers.size(), "object").c_str(), o.out.c_str(),
              Count(result.files, "file").c_str(), Count(result.bolts, "bolt").c_str(),
              Count(result.points, "point").c_str());
  if (o.preview)
    std::printf("previews: %s and %s/index.html\n", Count(pictures, "picture").c_str(),
                o.out.c_str());
  return result.problems.empty() ? 0 : 1;
}

}  // namespace

int RunRenderCommand(int argc, char** argv) {
  RenderRun run;
  OptionReader args("render", kRenderHelp);
  if (const int code = ReadOptions(argc, argv, args, run.o)) return StoppedStatus(code);
  if (const int code = LoadScene(args, run)) return code;
  // A signal (caught from the start, main.cpp) stops the run between frames: the locks and
  // temporaries go with run.
  if (const int code = Prepare(run)) return code;
  if (const int code = Clean(run)) return code;
  WarmUpSlice(run);
  RenderResult result = Render(run);
  const auto stopped = [&] {
    return "interrupted after " + std::to_string(result.frames) + " of " +
           std::to_string(run.range.count()) + " frames";
  };
  // Named with the problems, so the report tells it too.
  const bool early = Interrupted();
  if (early) result.problems.push_back(stopped());
  const int status = Finish(run, result);
  if (!Interrupted()) return status;
  if (!early) std::fprintf(stderr, "thunderquill render: %s\n", stopped().c_str());
  return 128 + Interruption();
}

}  // namespace tqhost
