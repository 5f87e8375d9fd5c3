// IffWriter: builds an IFF "FORM" file in memory: nested chunks whose lengths are filled in
// when they end. After odd-length chunk data one pad byte 0xFF follows; it is not counted
// in the chunk's length but is counted in the enclosing chunk's or the FORM's. Lengths are
// unsigned 32-bit and every number is written big-endian. The caller writes the finished
// bytes to a file (ReplaceFile), so a failed write never leaves a partial file. A writer may
// be given the storage of an earlier one, so that its room is used again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class IffWriter {
 public:
  IffWriter() = default;
  // Writes into storage's room; its contents are dropped.
  explicit IffWriter(std::string storage) : bytes_(std::move(storage)) { bytes_.clear(); }

  // Starts "FORM", a length placeholder and the four-character form type.
  void OpenForm(std::string_view formType);
  // Starts a chunk with a four-character identifier and a length placeholder.
  void BeginChunk(std::string_view id);
  // Appends data to the innermost open chunk (bytes already in file order).
  void WriteBytes(const void* data, std::size_t count);
  // Pads odd data, fills in the chunk's length and counts it in its parent.
  void EndChunk();
  // Fills in the FORM length. Chunks still open are ended first.
  void CloseForm();

  void reserve(std::size_t bytes) { bytes_.reserve(bytes); }
  const std::string& bytes() const { return bytes_; }
  // Hands the bytes (and their storage) over, leaving the writer empty.
  std::string release() { return std::move(bytes_); }

 private:
  struct OpenChunk {
    std::size_t lengthAt;
    std::uint32_t count;
  };
  unsigned char* grow(std::size_t count);
  void addToCurrent(std::size_t count);
  void putId(std::string_view id);

  std::string bytes_;
  bool open_ = false;
  std::size_t formLengthAt_ = 0;
  std::uint32_t formCount_ = 0;
  std::vector<OpenChunk> chunks_;
};

}  // namespace tq
