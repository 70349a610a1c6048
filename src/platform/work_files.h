#pragma once

namespace vorkal {

/// How a work file of the program is opened (see openWorkFile).
enum class WorkFileAccess {
  read,          ///< a plain file, for reading
  update,        ///< for reading and writing, made when missing, its bytes kept
  writeAfresh,   ///< for writing, made when missing, emptied
  appendTo,      ///< for writing at its end, made when missing
  updateAfresh,  ///< for reading and writing, made when missing, emptied
};

/// The access of a C stdio mode: "rb", "r+b", "wb", "w+b", "ab".
WorkFileAccess workFileAccessOf(const char* mode);

}  // namespace vorkal
