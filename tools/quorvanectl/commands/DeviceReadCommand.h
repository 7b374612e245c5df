// quorvanectl device read ADDRESS LENGTH: bytes of the mouse's memory, in hex.
#pragma once

#include "commands/Command.h"

#include <string>

namespace qv::cli {

class DeviceReadCommand : public Command {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CommandContext& context) override;

private:
    std::string address_;
    int length_ = 0;
};

} // namespace qv::cli
