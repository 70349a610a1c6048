#pragma once

#include <filesystem>
#include <string>

namespace vorkal {

/// A file name in the program's text for names (UTF-8) as the system's path, and back. On
/// Linux the bytes are the name as they are; on Windows the path is the UTF-16 name that
/// the wide functions of the system take. Every std::filesystem call on a name goes
/// through these: a path made straight from a std::string would read it in another code
/// page on Windows.
std::filesystem::path systemPath(const std::string& name);
std::string nameOfPath(const std::filesystem::path& path);

}  // namespace vorkal
