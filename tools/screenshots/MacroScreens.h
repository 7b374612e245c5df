// The macro manager's screenshots: the manager with a recorded macro, the
// manager while it records, and the "Create macro" window.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace qv::screenshots {

using SaveWidget = std::function<bool(QWidget&, const QString&)>;

// Renders the macro windows over AOwner in the language in force, into
// files named APrefix + "-macro-manager.png" and so on.
bool SaveMacroScreens(QWidget& AOwner, const QString& APrefix, const SaveWidget& ASave);

} // namespace qv::screenshots
