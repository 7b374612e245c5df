// The program's four kinds of save, each writing one of two known contents
// into a folder: a registry value through the file registry, a profile file,
// a library's macro files and the kdeglobals entry. The crash tests run them
// in a child process and check afterwards, from the files alone, that every
// file holds one of the two contents.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv::test {

// Generation 0 is the old content, 1 the new; both differ in size and bytes.
class SaveTarget {
public:
    virtual ~SaveTarget() = default;
    virtual std::string Name() const = 0;
    // Writes that generation's content; false when the save reported failure.
    virtual bool Save(int generation) = 0;
    // For each file of the target, the generation it holds; nullopt for a
    // file that holds neither (torn, empty, missing). Each file is a save of
    // its own, so files may hold different generations.
    virtual std::vector<std::optional<int>> Held() const = 0;
};

// Every target, all inside `folder`.
std::vector<std::unique_ptr<SaveTarget>> MakeSaveTargets(const std::filesystem::path& folder);

// Files in `folder` (recursively) whose name starts with '.': what an
// interrupted atomic write leaves behind.
std::vector<std::filesystem::path> LeftTemporaryFiles(const std::filesystem::path& folder);

} // namespace qv::test
