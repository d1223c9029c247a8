#include "web/module_values.h"

#include "core/error.h"
#include "core/file_io.h"

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>


namespace spritel::web {

using emscripten::val;
namespace fs = std::filesystem;

namespace {

// Straight from the JavaScript array into the in-memory file system, which keeps the array rather
// than a copy (the file lives only as long as the call): tens of megabytes of frames pass into
// the module with no copy at all.
EM_JS(bool, writeArrayIntoFile, (const char* path, emscripten::EM_VAL array), {
    try {
        FS.writeFile(UTF8ToString(path), Emval.toValue(array), {canOwn : true});
        return true;
    } catch (error) {
        return false;
    }
});

} // namespace

CallFolder::CallFolder()
{
    static unsigned calls = 0;
    path_ = fs::path("/spritel") / std::to_string(++calls);
    fs::remove_all(path_);
    fs::create_directories(path_);
    fs::current_path(path_);
}

CallFolder::~CallFolder()
{
    std::error_code ignored;
    fs::current_path("/", ignored);
    fs::remove_all(path_, ignored);
}

// One copy of the whole array into the module's memory (an element-by-element conversion takes
// seconds for the tens of megabytes a project's frames may hold).
Bytes bytesOf(const val& array)
{
    Bytes bytes(array["length"].as<std::size_t>());
    val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", array);
    return bytes;
}

val byteArray(const std::vector<std::uint8_t>& bytes)
{
    return val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<val>("slice");
}

val stringArray(const std::vector<std::string>& texts)
{
    val array = val::array();
    for (const auto& text : texts)
        array.call<void>("push", text);
    return array;
}

fs::path projectPath(const std::string& name)
{
    const fs::path path = pathFromText(name);
    bool inside = !name.empty() && path.is_relative();
    for (const auto& step : path)
        inside = inside && step != ".." && step != "." && !step.empty();
    if (!inside)
        throw Error(name + ": a project file must be named by a path inside the project's folder");
    return path;
}

void writeProjectFile(const std::string& name, const val& bytes)
{
    const fs::path path = projectPath(name);
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    if (!writeArrayIntoFile(path.c_str(), bytes.as_handle()))
        throw Error(name + ": cannot be written into the module's memory");
}

void writeProjectFiles(const val& files)
{
    const val names = val::global("Object").call<val>("keys", files);
    for (unsigned i = 0, n = names["length"].as<unsigned>(); i < n; ++i) {
        const std::string name = names[i].as<std::string>();
        writeProjectFile(name, files[name]);
    }
}

val failure(const std::string& message)
{
    val result = val::object();
    result.set("ok", false);
    result.set("error", message);
    return result;
}

bool flag(const val& options, const char* name)
{
    const val value = options[name];
    return !value.isUndefined() && value.as<bool>();
}

} // namespace spritel::web
