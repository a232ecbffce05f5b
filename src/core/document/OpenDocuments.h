#pragma once

// std
#include <string>
#include <vector>

namespace quorvex {

class CMDIDoc;

/// The documents the program has open, as the application's commands of a
/// feature see them (Compare With).
class IOpenDocuments {
public:
    virtual ~IOpenDocuments() = default;
    /// The open documents, oldest first.
    [[nodiscard]] virtual std::vector<CMDIDoc*> GetDocuments() const = 0;
    /// The document of the active window; null without one.
    [[nodiscard]] virtual CMDIDoc* GetActiveDocument() const = 0;
    /// The name a document is shown by: its title, with its folder where
    /// another open document has the same title.
    [[nodiscard]] virtual std::string GetDocumentName(const CMDIDoc& doc) const = 0;
};

} // namespace quorvex
