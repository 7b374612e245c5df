// The macro manager's messages, in English; the rules translate them before
// the dialog shows them.
#pragma once

#include <string_view>

namespace qv::texts {

inline constexpr std::string_view kMacroWarning = "Warning";
inline constexpr std::string_view kDeleteTitle = "Delete";
inline constexpr std::string_view kLibraryFull = "You can create macros shall not exceed 20 .";
inline constexpr std::string_view kDeleteQuestion = "Are your sure you want to delete this macro?";
inline constexpr std::string_view kLeaveQuestion =
    "Do you want to leave macro manager without saving?";
// Our own: a macro file that could not be written (the library itself is kept).
inline constexpr std::string_view kMacroFilesNotWritten = "The macro files could not be written.";

} // namespace qv::texts
