// The Layout module's scene block: the load callback (the one the handler activation hands
// the host) fed the input line by line through a host load state, then a save and a copy. The saved
// block must be stable: loading it and saving it again gives the same lines back (the save
// writes targets last to first, so a load restores the instance's order).
//
// Every target made reads "default.tgt" of the current folder; run_all.sh runs the harness
// in a folder without one. The first byte picks how the fake host delivers a line: the line
// alone, or with a claimed length larger than the line, as a careless host might.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bolt_instance.h"
#include "counting_sink.h"
#include "handler_activation.h"
#include "scene_block.h"

namespace {

struct FakeLoad {
  std::vector<std::string> lines;
  std::size_t next = 0;
  bool overstate = false;

  static std::int32_t Read(void* data, char* buf, std::int32_t capacity) {
    auto* self = static_cast<FakeLoad*>(data);
    TQFUZZ_CHECK(buf != nullptr && capacity > 0);
    if (self->next >= self->lines.size()) return -1;
    const std::string& line = self->lines[self->next++];
    const std::size_t n = line.size() < std::size_t(capacity) ? line.size() : std::size_t(capacity);
    std::memcpy(buf, line.data(), n);
    if (n < std::size_t(capacity)) buf[n] = '\0';
    if (self->overstate) return capacity;
    return std::int32_t(n);
  }
};

struct FakeSave {
  std::vector<std::string> lines;

  static void Write(void* data, const char* text, std::int32_t length) {
    TQFUZZ_CHECK(text != nullptr && length >= 0);
    static_cast<FakeSave*>(data)->lines.emplace_back(text, std::size_t(length));
  }
};

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The callbacks the handler activation hands the host, exactly as the host calls them.
const LWObjReplacementHandler& Callbacks() {
  static const LWObjReplacementHandler record = [] {
    LWObjReplacementHandler r{};
    tq::FillHandlerRecord(r);
    return r;
  }();
  return record;
}

struct InstanceDeleter {
  void operator()(void* instance) const { Callbacks().destroy(instance); }
};
using Instance = std::unique_ptr<void, InstanceDeleter>;

Instance Create() {
  Instance instance(Callbacks().create(nullptr, LW_NULL_ITEM));
  TQFUZZ_CHECK(instance != nullptr);
  return instance;
}

std::vector<std::string> Save(const Instance& instance) {
  FakeSave save;
  const LWSaveState state{LW_IO_TEXT, &save, &FakeSave::Write};
  TQFUZZ_CHECK(Callbacks().save(instance.get(), &state) == 0);
  return save.lines;
}

Instance Load(std::vector<std::string> lines, bool overstate) {
  Instance instance = Create();
  FakeLoad load{std::move(lines), 0, overstate};
  const LWLoadState state{LW_IO_TEXT, &load, &FakeLoad::Read};
  TQFUZZ_CHECK(Callbacks().load(instance.get(), &state) == 0);
  return instance;
}

const tq::BoltInstance& Bolt(const Instance& instance) {
  return *static_cast<const tq::BoltInstance*>(instance.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool overstate = (data[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const Instance first = Load(SplitLines(text), overstate);
  TQFUZZ_CHECK(std::memchr(Bolt(first).Name, '\0', sizeof Bolt(first).Name) != nullptr);
  for (const tq::TargetPtr& t : Bolt(first).targets)
    TQFUZZ_CHECK(t && std::memchr(t->Surface, '\0', sizeof t->Surface) != nullptr);

  const std::vector<std::string> saved = Save(first);
  TQFUZZ_CHECK(saved.size() >= 4 && saved.front() == "Version 1" && saved.back() == "End");
  for (const std::string& line : saved) TQFUZZ_CHECK(line.size() < tq::kSceneLineCapacity);

  // A copy (as when the host clones the object) saves the same block.
  const Instance copy = Create();
  TQFUZZ_CHECK(Callbacks().copy(first.get(), copy.get()) == 0);
  TQFUZZ_CHECK(Save(copy) == saved);

  const Instance second = Load(saved, false);
  TQFUZZ_CHECK(Bolt(second).targets.size() == Bolt(first).targets.size());
  for (std::size_t i = 0; i < Bolt(first).targets.size(); ++i)
    TQFUZZ_CHECK(Bolt(second).targets[i]->item == Bolt(first).targets[i]->item);
  TQFUZZ_CHECK(Save(second) == saved);
  return 0;
}
