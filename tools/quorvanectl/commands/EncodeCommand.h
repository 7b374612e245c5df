// `quorvanectl encode FILE [--slot 0|1]`: a dry run of writing the profile
// in a .pfd file into an on-board slot. Prints one line per memory write, in
// the order the slot is written:
//   WRITE 0x<address> <length> <lowercase hex bytes>
// The CPI level comes from the profile itself (an Apply would read it from
// the mouse). What the encoding had to change goes to standard error.
#pragma once

#include "commands/Command.h"

#include <string>

namespace qv::cli {

class EncodeCommand : public Command {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CommandContext& context) override;

private:
    std::string file_;
    int slot_ = 0;
};

} // namespace qv::cli
