#include "object_loader.h"

#include <string>

#include "bolt_emission.h"
#include "bolt_file.h"
#include "bolt_generator.h"
#include "complete_bolt_file.h"
#include "file_io.h"
#include "import_sink.h"

namespace tq {

namespace {

// Points are numbered from 0, so 65535 of them end at number 65534, which fits 16 bits.
constexpr int kMaxImportPoints = 65535;

}  // namespace

void LoadBoltObject(ModelerState& state) {
  LWObjectImport* import = state.loaderLocal;
  if (!import || !import->filename) return;
  std::string text;
  if (!ReadWholeFile(import->filename, text, kMaxBoltFileBytes)) return;

  BoltParameters loaded = state.defaults;
  switch (ReadCompleteBoltFile(text, loaded)) {
    case BoltFileRead::NotBoltFile:
      import->result = LWOBJIM_NOREC;
      return;
    case BoltFileRead::Truncated:
      import->result = LWOBJIM_BADFILE;
      return;
    case BoltFileRead::Complete:
      break;
  }

  ImportSink sink(*import);
  if (loaded.controlPoints.count() == 0) {
    sink.Begin();
    sink.ExpectPoints(0);
    sink.End();
  } else {
    BoltPtr bolt = GenerateBolt(state.generator, loaded);
    // EmitBolt hands over nothing when the bolt's points do not fit the host's floats. A
    // loaded bolt carries no surface of its own.
    if (!bolt || CountNodes(*bolt) > kMaxImportPoints ||
        !EmitBolt(nullptr, loaded.MakeCurve != 0, sink, *bolt)) {
      import->result = LWOBJIM_BADFILE;
      return;
    }
  }
  state.defaults = loaded;
  import->result = LWOBJIM_OK;
}

}  // namespace tq
