// Runs quorvanectl in-process or as the built program and captures what it
// says.
#pragma once

#include "CommandContext.h"
#include "emulator/VirtualMouse.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv::cli::test {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// `adjust` may change the context before the run (e.g. hand in a virtual
// mouse with faults).
Outcome RunInProcess(const std::vector<std::string>& arguments,
                     std::optional<std::filesystem::path> programFolder = std::nullopt,
                     const std::function<void(CommandContext&)>& adjust = {});

// Hands the command line a virtual mouse with `faults` in place of the
// backend the device string names.
std::function<void(CommandContext&)> FaultyMouse(VirtualMouseFaults faults);

// The built executable, run as a user would: with this process's environment,
// or with exactly `environment` ("NAME=value" entries) when given.
Outcome RunProgram(const std::vector<std::string>& arguments,
                   const std::optional<std::vector<std::string>>& environment = std::nullopt);

std::string ReadText(const std::filesystem::path& path);

} // namespace qv::cli::test
