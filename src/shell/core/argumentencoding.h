#pragma once
// The programs take their arguments as UTF-8, the encoding in which they
// name files (Qt decodes arguments and file names as UTF-8 whatever the
// locale). An argument in another encoding, say a folder name typed in a
// KOI8-R terminal, would become another name (its bytes replaced by "�"):
// such an argument is refused instead.

#include <QString>
#include <optional>

namespace kesta {

// The message for the first argument after the program's name that is not
// UTF-8 (its other bytes shown as \xNN, the locale's encoding named);
// nullopt when every one is.
std::optional<QString> argumentEncodingProblem(int argc, const char *const *argv);

} // namespace kesta
