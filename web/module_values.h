// What every call of the WebAssembly module shares: a folder of the in-memory file system for the
// call's files, and the passage of bytes, texts and failures between JavaScript and C++.
#pragma once

#include "core/bytes.h"

#include <emscripten/val.h>

#include <filesystem>
#include <string>
#include <vector>

namespace spritel::web {

// A folder of the in-memory file system for one call, removed with everything in it when the
// call returns; the call runs with it as the current folder, so messages name files as given.
class CallFolder {
public:
    CallFolder();
    ~CallFolder();
    CallFolder(const CallFolder&) = delete;
    CallFolder& operator=(const CallFolder&) = delete;

private:
    std::filesystem::path path_;
};

Bytes bytesOf(const emscripten::val& array);
// A Uint8Array that owns a copy of `bytes`.
emscripten::val byteArray(const std::vector<std::uint8_t>& bytes);
emscripten::val stringArray(const std::vector<std::string>& texts);

// A name of the project's files: relative, inside the call's folder, no "." or ".." steps;
// anything else is refused with an Error naming it.
std::filesystem::path projectPath(const std::string& name);
// `bytes` is a Uint8Array; the file holds it (not a copy) until the call's folder goes.
void writeProjectFile(const std::string& name, const emscripten::val& bytes);
// Every entry of a {name: Uint8Array} object written with writeProjectFile.
void writeProjectFiles(const emscripten::val& files);

// {ok: false, error: message}
emscripten::val failure(const std::string& message);
// An options object's boolean `name`; false when it is not there.
bool flag(const emscripten::val& options, const char* name);

} // namespace spritel::web
