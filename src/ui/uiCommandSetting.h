// The command table: a named, ordered list of handlers that read settings
// into a buffer or write them from one. The main window reflects a profile
// into its controls by running all of its commands in set mode.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv {

enum class TuiGetSet : std::uint8_t { uiGet = 0, uiSet = 1 };

// AType, Buffer, BufferSize; the buffer is handed over untouched.
using TOnGetAndSetSetting =
    std::function<void(TuiGetSet AType, void* Buffer, std::uint32_t BufferSize)>;

struct TuiCommand {
    std::string Name;
    std::string Description;
    TOnGetAndSetSetting OnExecute;
};

class TuiCommandSetting {
public:
    // A new command named AName, or, when AName is empty, "Command" followed
    // by the smallest n >= 1 that no command uses as "Command%d".
    TuiCommand& Add(std::string AName = {});
    // Removes the command at AIndex; a position outside the list does nothing.
    void Delete(int AIndex);
    // The command named AName, or null.
    TuiCommand* Find(const std::string& AName);

    std::vector<TuiCommand>& Commands() { return FCommands; }
    const std::vector<TuiCommand>& Commands() const { return FCommands; }

    // Every command with a handler, in order, with uiGet (uiSet). True.
    bool GetData(void* ABuffer, std::uint32_t ASize) const;
    bool SetData(void* ABuffer, std::uint32_t ASize) const;

private:
    bool Run(TuiGetSet AType, void* ABuffer, std::uint32_t ASize) const;

    std::vector<TuiCommand> FCommands;
};

} // namespace qv
