// Reading a bolt object file that must be whole. The bolt file reader stops at the first
// value it cannot read and keeps the older values of every field after it; a bolt rebuilt
// from such a file would silently mix in settings from elsewhere, so the object loader
// refuses files that end before their last field.
#pragma once

#include <string_view>

#include "bolt_parameters.h"

namespace tq {

enum class BoltFileRead {
  NotBoltFile,  // the first token is not the header; the record is untouched
  Truncated,    // a bolt file that ends early; the record is untouched
  Complete,     // every field was read into the record
};

BoltFileRead ReadCompleteBoltFile(std::string_view text, BoltParameters& record);

}  // namespace tq
