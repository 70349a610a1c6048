#pragma once

namespace vorkal {

/// Thrown by the console when its input has ended (a closed pipe, a script run out): no
/// screen can be answered any more. The program's top turns it into exit code 3.
struct InputEnded {};

}  // namespace vorkal
