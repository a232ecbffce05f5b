#pragma once

// What every walk through the folders of a collection agrees on, so that the
// collection search and the Library's scan look at the same files.

// core
#include "core/document/DocumentFile.h"

// std
#include <string>

namespace quorvex::reports {

/// Whether a walk passes an entry over without opening it: a FIFO, socket
/// or device, or the temporary file of a save.
[[nodiscard]] inline bool passedOver(const SearchHandle::Entry& entry)
{
    return entry.kind == SearchHandle::Entry::Kind::Other || DocumentFile::isTemporaryName(entry.name);
}

/// A path below a folder's.
[[nodiscard]] inline std::string below(const std::string& folder, const std::string& name)
{
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace quorvex::reports
