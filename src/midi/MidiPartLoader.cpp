#include "MidiPartLoader.h"

// POSIX
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

// std
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace quorvex {

namespace {

std::mutex g_loadMutex;
CreateMidiSystemFunction g_create = nullptr;
std::string g_loadFault;
bool g_tried = false;

/// The folder of the running program, symbolic links resolved; empty when unknown.
std::filesystem::path programFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

/// True when `path` lies in `folder` or below it.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
        if (p == path.end() || *p != *f)
            return false;
    return true;
}

CreateMidiSystemFunction loadPart()
{
    const std::string fileName = std::string("lib") + kMidiPartName + ".so";
    const std::filesystem::path programDir = programFolder();
    std::vector<std::filesystem::path> places;
    if (!programDir.empty())
        places.push_back(programDir / QUORVEX_PARTS_RELATIVE_DIR);
    // The build's folder, only for a program that runs from that build: an
    // installed program never loads code from the folder it was built in.
    std::error_code error;
    const std::filesystem::path buildRoot = std::filesystem::canonical(QUORVEX_BUILD_ROOT, error);
    if (!error && !programDir.empty() && isInside(programDir, buildRoot))
        places.emplace_back(QUORVEX_PARTS_BUILD_DIR);
    for (const std::filesystem::path& place : places) {
        const std::filesystem::path path = place / fileName;
        if (!std::filesystem::exists(path, error))
            continue;
        // The part stays loaded for the life of the process.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            g_loadFault = "The MIDI part " + path.string() + " does not load" + (why ? std::string(": ") + why : "") + ".";
            continue;
        }
        if (void* symbol = dlsym(handle, kCreateMidiSystemSymbol))
            return reinterpret_cast<CreateMidiSystemFunction>(symbol);
        g_loadFault = "The MIDI part " + path.string() + " lacks its entry point.";
    }
    if (g_loadFault.empty())
        g_loadFault = "The MIDI part (" + fileName + ") is not installed.";
    return nullptr;
}

} // namespace

std::unique_ptr<MidiSystem> openMidiSystem(const MidiSystemOptions& options)
{
    CreateMidiSystemFunction create = nullptr;
    {
        const std::lock_guard lock(g_loadMutex);
        if (!g_tried) {
            g_tried = true;
            g_create = loadPart();
        }
        create = g_create;
        if (!create)
            throw MidiError(g_loadFault);
    }
    return std::unique_ptr<MidiSystem>(create(options));
}

bool midiPartLoaded()
{
    const std::lock_guard lock(g_loadMutex);
    return g_create != nullptr;
}

} // namespace quorvex
