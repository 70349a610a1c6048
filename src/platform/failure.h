#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <system_error>

namespace vorkal {

/// Why an operation on files failed, as far as the program acts on it.
enum class FailureCause {
  noSpace,       ///< the disk or the user's quota is full, or a file reached its size limit
  noPermission,  ///< no permission, or a read-only file system
  tooLong,       ///< a name too long for the file system
  exists,        ///< the name is taken
  linkRefused,   ///< the file system gives no second name to the file there
  notFound,      ///< a file or directory on the way is missing
  other,
};

/// A failed operation: its cause, made where the system call failed, and a line that says
/// what failed ("cannot write wrk_03.txt: No space left on device").
struct Failure {
  FailureCause cause = FailureCause::other;
  std::string detail;
};

/// The cause of a system error number (errno; the Windows layer sets errno from the system's
/// own error).
FailureCause causeOfError(int errorNumber);
/// The failure of `what` ("cannot write wrk_03.txt") after a system call failed with
/// `errorNumber`: its cause, and `what` followed by the system's text for the error.
Failure systemFailure(const std::string& what, int errorNumber);
Failure systemFailure(const std::string& what, const std::error_code& error);
/// A failure that the program finds itself (a file shorter than asked, an item too long),
/// with no system error behind it.
Failure otherFailure(std::string detail);
/// The refusal of a directory that is a symbolic link: what is written there would land
/// wherever the link leads.
Failure linkedDirectoryFailure(const std::string& directory);

/// The detail, for test output and logs.
std::ostream& operator<<(std::ostream& out, const Failure& failure);
std::ostream& operator<<(std::ostream& out, const std::optional<Failure>& failure);

}  // namespace vorkal
