/*
 * Works out the final name for a save dialog from what was typed and which type was chosen, and
 * words the question about replacing a file. savedFileName decides whether an extension is
 * missing, and addedExtension decides which one to append. Nothing here touches the disk, so the
 * caller checks whether the file exists.
 */
#include "SaveFileName.h"

// std
#include <algorithm>

namespace quorvex {

namespace {

/// The file name of a path: what follows its last slash.
std::string_view fileNameOf(std::string_view path)
{
    // Cutting at the slash keeps a dot in a folder from passing for an extension: "/a.b/song"
    // gives "song".
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

char lowerAscii(char c)
{
    // Only A-Z are changed, whatever the locale; other bytes must match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

/// A file type's extension without its dot: "csv".
std::string_view withoutDot(std::string_view extension)
{
    if (extension.starts_with('.'))
        extension.remove_prefix(1);
    return extension;
}

} // namespace

std::string addedExtension(const FileDialogRequest& request, int chosenType)
{
    // Negative places become 0 before the cast, which would otherwise turn them into huge unsigned
    // values.
    const auto place = static_cast<std::size_t>(chosenType < 0 ? 0 : chosenType);
    if (!request.fileTypes.empty())
        return request.fileTypes[place < request.fileTypes.size() ? place : 0].extension;
    // PCG files come first, all files last: only the types between give their own.
    if (place >= 1 && place <= request.alsoOffered.size())
        return request.alsoOffered[place - 1].extension;
    // With one type in alsoOffered, place 1 gives that type's extension, while 0, 2 and beyond end
    // here.
    return request.defaultExtension;
}

std::string savedFileName(const FileDialogRequest& request, std::string typed, int chosenType)
{
    // This view points into typed, so it must not be read after an append, which may reallocate
    // the string.
    const std::string_view name = fileNameOf(typed);
    const auto dot = name.rfind('.');
    if (request.fileTypes.empty()) {
        if (dot == std::string_view::npos)
            typed += addedExtension(request, chosenType);
        return typed;
    }
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    const bool offered = dot != std::string_view::npos
                         && std::ranges::any_of(request.fileTypes, [&](const FileType& type) {
                                return equalIgnoringCase(withoutDot(type.extension), extension);
                            });
    // An extension that isn't offered is kept and added to: with only ".csv" offered, "song.txt"
    // becomes "song.txt.csv", while "song.CSV" stays as typed.
    if (!offered)
        typed += addedExtension(request, chosenType);
    return typed;
}

std::string replaceQuestion(std::string_view path)
{
    return std::string(fileNameOf(path)) + " already exists.\nDo you want to replace it?";
}

} // namespace quorvex
