#include "object_file_input.h"

#include "file_io.h"
#include "recipe_check.h"

namespace tqhost {

int ReadObjectFile(const CommandFailure& fail, const std::string& path, const char* recipeAdvice,
                   LwobObject& object) {
  std::string bytes, why;
  if (!tq::ReadWholeFile(path, bytes, kMaxObjectFileBytes, why))
    return fail(1, "cannot read " + path + ": " + why);
  std::string error;
  if (ReadLwob(bytes, object, error)) return 0;
  if (IsBoltRecipe(bytes))
    return fail(2, path + " is a bolt recipe, not an object file: 'thunderquill load' reads it" +
                       recipeAdvice);
  return fail(2, path + ": " + error);
}

}  // namespace tqhost
