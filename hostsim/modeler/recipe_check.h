// What the host tells a user about a bolt recipe (a bolt object file, "default.tqo" and the
// files `load` reads) and about files mistaken for one. The loader itself only answers
// "not mine" or "damaged"; RecipeFault finds the line and the field that made it so.
#pragma once

#include <string>
#include <string_view>

namespace tqhost {

// The first token is the recipe header, "Thunderquill_Object_File".
bool IsBoltRecipe(std::string_view bytes);
// An IFF "FORM" of type "LWOB": an object file.
bool IsLwobObject(std::string_view bytes);

// "LINE: FIELD: what is wrong" for the first field of a recipe that cannot be read as the
// loader reads it (a token that is not a number, or the file ending before the field), or ""
// when every field can be read.
std::string RecipeFault(std::string_view bytes);

}  // namespace tqhost
