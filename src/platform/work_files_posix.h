#pragma once

#include "platform/work_files.h"

namespace vorkal {

/// Opens a work file as openWorkFile() does and returns its descriptor (close-on-exec), or
/// -1 with errno set. It allocates nothing, so a child between fork and exec may call it.
int openWorkDescriptor(const char* path, WorkFileAccess access);

/// Opens a plain file for reading, following a link to it; -1 with errno set for anything
/// else (a FIFO, a device, a directory), which is never waited on.
int openPlainFileDescriptor(const char* path);

}  // namespace vorkal
