#pragma once
// Reads the compact cache form of a catalogue straight into the catalogue's packed texts. The form this
// program writes is read piece by piece with one simdjson On-Demand parser that is kept for the next
// read, without a document tree or a string per value; any other text the strict reader accepts
// (catalog_json.hpp) is read by that reader, with the same result. Texts are bounded as a source's are
// where they enter (store/item_bounds.hpp): a file an older version wrote may hold megabytes in a name.
// One reader serves one thread.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/result.hpp"
#include "store/model.hpp"

class CatalogReader {
 public:
  CatalogReader();
  ~CatalogReader();
  CatalogReader(const CatalogReader&) = delete;
  CatalogReader& operator=(const CatalogReader&) = delete;

  // The catalogue with its search keys filled, or the reason the text is not one. Bytes of `text` are
  // changed while it is read and restored before the call returns; spare capacity of
  // catalog_text_padding() bytes behind it saves a copy.
  Result<Catalog> read(std::string& text);

  // The same for the written form only, in memory the caller owns, readable for `capacity` bytes from
  // its start (at least catalog_text_padding() beyond its end): its memory goes back to the system page
  // by page as it is read, so its bytes are lost. None when the text is in any other form (the caller
  // then reads it again for `read`).
  std::optional<Catalog> read_written_form(std::span<char> text, size_t capacity);

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
};
