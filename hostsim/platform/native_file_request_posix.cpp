/*
 * Answers as if the dialog had been cancelled, without showing anything.
 */
#include "native_file_request.h"

namespace tqhost {

std::string AskForFile(const std::string&, const std::string&, const std::string&) {
  return "";
}

}  // namespace tqhost
