/*
 * Answers file requests from a queue in place of a dialog on screen. A host calls the plain
 * function from Function, which passes the request to the installed queue; serve takes the next
 * answer, fills the caller's buffers and records the request. A queue has to be installed first,
 * otherwise requests read as cancelled.
 */
#include "headless/file_request_queue.h"

#include <algorithm>
#include <cstring>

namespace tq::ui {

namespace {

// Not owned: uninstall a queue before it is destroyed.
FileRequestQueue* installed = nullptr;

// strnlen stops at bufLen, so a buffer without a terminator is not read past its end.
std::string bounded(const char* text, std::int32_t bufLen) {
  if (!text || bufLen <= 0) return {};
  return std::string(text, strnlen(text, std::size_t(bufLen)));
}

void copyInto(char* buffer, std::int32_t bufLen, const std::string& text) {
  if (!buffer || bufLen <= 0) return;
  const std::size_t n = std::min(text.size(), std::size_t(bufLen) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

std::int32_t serveInstalled(const char* title, char* name, char* path, char* fullName,
                            std::int32_t bufLen) {
  if (!installed) return 0;
  try {
    return installed->serve(title, name, path, fullName, bufLen);
  } catch (...) {
    // The caller is a plain function pointer's user, so an exception ends here as a cancel.
    return 0;
  }
}

}  // namespace

std::int32_t FileRequestQueue::serve(const char* title, char* name, char* path, char* fullName,
                                     std::int32_t bufLen) {
  FileRequestRecord record;
  record.title = title ? title : "";
  // Copied before the answer overwrites the same buffers.
  record.filter = bounded(name, bufLen);
  record.directory = bounded(path, bufLen);
  std::optional<std::string> answer;
  if (answers_.empty()) {
    missed_ = true;
  } else {
    answer = std::move(answers_.front());
    answers_.pop_front();
  }
  // With bufLen 8 at most 7 characters fit beside the terminator. A refused answer is still used
  // up.
  if (answer && (bufLen <= 0 || answer->size() >= std::size_t(bufLen) || answer->empty()))
    answer.reset();
  if (answer) {
    const std::size_t slash = answer->find_last_of('/');
    // "/a/b.tgt" gives "/a" and "b.tgt"; "/b.tgt" gives "/" and "b.tgt".
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : answer->substr(0, slash);
    const std::string leaf = slash == std::string::npos ? *answer : answer->substr(slash + 1);
    copyInto(fullName, bufLen, *answer);
    copyInto(path, bufLen, folder);
    copyInto(name, bufLen, leaf);
    record.chosen = true;
    record.fullName = *answer;
  }
  records_.push_back(std::move(record));
  return answer ? 1 : 0;
}

void FileRequestQueue::Install(FileRequestQueue* queue) {
  installed = queue;
}

LWFileRequestFunc* FileRequestQueue::Function() {
  return &serveInstalled;
}

}  // namespace tq::ui
