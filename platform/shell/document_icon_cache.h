// The icon names of documents, kept on disk between runs. A document's names come from its
// content type, and finding that means loading GIO and its MIME database (about a millisecond
// at every start); the answer only changes with the document or with the MIME database. An
// entry is valid while the document keeps its modification time and size and the MIME
// database keeps its stamp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tapcel::shell {

struct DocumentIcons {
  std::vector<std::string> names;  // the content type's icons, best first
  std::string fallback;            // the generic icon of its kind
};

// The newest modification time (ns) of the MIME databases on the data search path, 0 for none.
std::int64_t MimeDatabaseStamp();

std::optional<DocumentIcons> LoadDocumentIcons(const std::string& folder,
                                               const std::string& document, std::int64_t mimeStamp);
// Best effort: a cache that cannot be written only costs time.
void StoreDocumentIcons(const std::string& folder, const std::string& document,
                        std::int64_t mimeStamp, const DocumentIcons& icons);

}  // namespace tapcel::shell
