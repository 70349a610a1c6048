/*
 * Sorts system error numbers into the few causes that the program tells apart, and builds the
 * Failure that joins a cause to its text. Both forms of systemFailure go through causeOfError, so
 * an error gets the same cause whether it arrives as errno or as a std::error_code with a generic
 * equivalent.
 */
#include "platform/failure.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <utility>

namespace vorkal {

FailureCause causeOfError(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return FailureCause::noSpace;
    case EACCES:
    case EPERM:
    case EROFS:
      return FailureCause::noPermission;
    case ENAMETOOLONG:
      return FailureCause::tooLong;
    case EEXIST:
      return FailureCause::exists;
    // A hard link cannot cross file systems, nor exceed the number of links a file may have.
    case EXDEV:
    case EMLINK:
      return FailureCause::linkRefused;
    case ENOENT:
      return FailureCause::notFound;
    default:
      return FailureCause::other;
  }
}

Failure systemFailure(const std::string& what, int errorNumber) {
  return {causeOfError(errorNumber), what + ": " + std::strerror(errorNumber)};
}

Failure systemFailure(const std::string& what, const std::error_code& error) {
  // The generic condition carries the errno value where the system's own code has one.
  const std::error_condition condition = error.default_error_condition();
  // A code without a generic equivalent becomes 0, which causeOfError turns into other; the
  // message still comes from the error's own category.
  const int errorNumber = condition.category() == std::generic_category() ? condition.value() : 0;
  return {causeOfError(errorNumber), what + ": " + error.message()};
}

Failure otherFailure(std::string detail) {
  return {FailureCause::other, std::move(detail)};
}

Failure linkedDirectoryFailure(const std::string& directory) {
  return {FailureCause::linkRefused,
          "the directory " + directory + " is a link, which is not followed"};
}

std::ostream& operator<<(std::ostream& out, const Failure& failure) {
  return out << failure.detail;
}

std::ostream& operator<<(std::ostream& out, const std::optional<Failure>& failure) {
  return failure ? out << *failure : out << "no failure";
}

}  // namespace vorkal
