#pragma once

#include <string>
#include <string_view>

namespace vorkal::wordmill {

/// Where the result files go.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  /// Writes a whole file. False when it could not be written.
  virtual bool write(const std::string& name, std::string_view content) = 0;
  /// Adds to the end of a file that write() began. False when it could not be written.
  virtual bool append(const std::string& name, std::string_view content) = 0;
};

}  // namespace vorkal::wordmill
