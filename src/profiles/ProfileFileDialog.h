// The seams through which the profile set manager asks for a file and shows a
// plain message: the window passes its file dialogs and message box, the
// command line a path from its arguments, tests a script.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace qv {

enum class TFileDialogKind { Open, Save };

struct TFileDialogRequest {
    TFileDialogKind Kind = TFileDialogKind::Open;
    std::string Filter;           // "pfd|*.pfd": caption, '|', pattern
    std::string DefaultExtension; // ".pfd" for saving: added to a name without one
    std::string InitialFolder;    // ends with a separator unless empty
};

// The chosen file (UTF-8), or nullopt when the user cancelled.
using TFileChooser = std::function<std::optional<std::string>(const TFileDialogRequest& ARequest)>;

// Shows a message in the plain system message box.
using TPlainMessageSink = std::function<void(const std::string& AText)>;

} // namespace qv
