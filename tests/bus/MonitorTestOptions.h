// The monitor as the bus tests open it: the in-memory virtual mouse and
// registry, no device watch, and a bus connection of its own.
#pragma once

#include "gui/monitor/MonitorSession.h"
#include "platform/linux/DBusCompanionBus.h"
#include "platform/registry/MemoryRegistry.h"

#include <QDBusConnection>
#include <QString>

#include <memory>

namespace qv::test {

// AConnection names the session-bus connection; the test disconnects it
// when the session has gone.
inline gui::MonitorSessionOptions MonitorTestOptions(const QString& AConnection) {
    gui::MonitorSessionOptions options;
    options.Device = "emulator";
    options.Folders = qv::ProgramFoldersIn(QUORVANE_BIN_DIR);
    options.RegistryStore = std::make_unique<MemoryRegistry>();
    options.WatchDevices = false;
    options.Bus = std::make_unique<DBusCompanionBus>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, AConnection));
    return options;
}

} // namespace qv::test
