#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorkal::fuzz {

/// Makes a private temporary directory the current one, on the first call, and empties it on
/// every call, so that each input starts from the same files. The directory is removed when
/// the fuzzer exits.
void freshScratchDirectory();

/// Writes the input's bytes as the file `path`.
void writeInputFile(const std::string& path, const std::uint8_t* data, std::size_t size);

}  // namespace vorkal::fuzz
