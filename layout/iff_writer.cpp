/*
 * A length is unknown until its chunk ends, so a placeholder is written first, its offset kept,
 * and the real value stored over it later. The stack of open chunks carries the running counts:
 * data counts towards the innermost, or the FORM when none is open. After CloseForm, chunk calls
 * do nothing until the next OpenForm.
 */
#include "iff_writer.h"

#include "big_endian.h"

namespace tq {

// The pointer is good only until bytes_ grows again, which may move the storage.
unsigned char* IffWriter::grow(std::size_t count) {
  const std::size_t at = bytes_.size();
  bytes_.resize(at + count);
  return reinterpret_cast<unsigned char*>(bytes_.data() + at);
}

void IffWriter::putId(std::string_view id) {
  unsigned char* out = grow(4);
  // Identifiers shorter than four characters are padded with spaces, as IFF does.
  for (std::size_t i = 0; i < 4; ++i)
    out[i] = static_cast<unsigned char>(i < id.size() ? id[i] : ' ');
}

void IffWriter::addToCurrent(std::size_t count) {
  if (chunks_.empty())
    formCount_ += std::uint32_t(count);
  else
    chunks_.back().count += std::uint32_t(count);
}

void IffWriter::OpenForm(std::string_view formType) {
  bytes_.clear();
  chunks_.clear();
  putId("FORM");
  formLengthAt_ = bytes_.size();
  putId("xxxx");
  putId(formType);
  // The form type's four bytes count towards the FORM length.
  formCount_ = 4;
  open_ = true;
}

void IffWriter::BeginChunk(std::string_view id) {
  if (!open_) return;
  putId(id);
  chunks_.push_back({bytes_.size(), 0});
  putId("yyyy");
}

void IffWriter::WriteBytes(const void* data, std::size_t count) {
  if (!open_ || count == 0) return;
  bytes_.append(static_cast<const char*>(data), count);  // no zero fill first
  addToCurrent(count);
}

void IffWriter::EndChunk() {
  if (!open_ || chunks_.empty()) return;
  const OpenChunk chunk = chunks_.back();
  chunks_.pop_back();
  const std::uint32_t pad = chunk.count & 1u;
  if (pad) bytes_.push_back(char(0xFF));
  StoreU32BE(reinterpret_cast<unsigned char*>(bytes_.data() + chunk.lengthAt), chunk.count);
  // The chunk is already popped, so this reaches its parent: 5 data bytes add 8 + 5 + 1 = 14.
  addToCurrent(8 + std::size_t(chunk.count) + pad);
}

void IffWriter::CloseForm() {
  if (!open_) return;
  while (!chunks_.empty()) EndChunk();
  StoreU32BE(reinterpret_cast<unsigned char*>(bytes_.data() + formLengthAt_), formCount_);
  open_ = false;
}

}  // namespace tq
