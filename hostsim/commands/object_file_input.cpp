/*
 * Reads an object file whole, within a size limit, and parses it. The bytes are tested for another
 * kind of file only once parsing has failed, so a valid object skips that test.
 */
#include "object_file_input.h"

#include "file_io.h"
#include "file_kind.h"

namespace tqhost {

int ReadObjectFile(const CommandFailure& fail, const std::string& path, const char* recipeAdvice,
                   LwobObject& object) {
  std::string bytes, why;
  if (!tq::ReadWholeFile(path, bytes, kMaxObjectFileBytes, why))
    return fail(1, "cannot read " + path + ": " + why);
  std::string error;
  if (ReadLwob(bytes, object, error)) return 0;
  if (const std::string other = OtherKindOfFile(bytes, FileKind::Object); !other.empty())
    return fail(2, path + " is " + other +
                       (RecogniseFileKind(bytes) == FileKind::Recipe ? recipeAdvice : ""));
  return fail(2, path + ": " + error);
}

}  // namespace tqhost
