/*
 * Builds the four save targets the crash tests drive, each pairing one of the program's real save
 * paths with two fixed contents and a way to tell, from the disk alone, which content a file
 * holds. Each constructor computes both generations' expected bytes up front. Save(generation)
 * pushes one generation through the program's own saving code. Held() rereads the files and maps
 * each one through Which to 0, 1 or nullopt. MakeSaveTargets puts all targets in one folder, and
 * LeftTemporaryFiles scans that folder afterwards for entries whose names start with a dot.
 */
#include "SaveTargets.h"

#include "localisation/TextCodec.h"
#include "macros/MacroFiles.h"
#include "platform/linux/FileRegistry.h"
#include "platform/linux/KdeMouseSettings.h"
#include "profiles/uiProfile.h"

#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

namespace qv::test {

namespace {

namespace fs = std::filesystem;

using Contents = std::array<std::vector<std::uint8_t>, 2>;

// Returns nullopt only when the file can't be opened; a file that exists but is empty gives an
// empty vector instead.
std::optional<std::vector<std::uint8_t>> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), {}};
}

// Larger than the write limit of the full-disk test, and of another size
// per generation, so that a file cut short never passes for the other one.
std::vector<std::uint8_t> Pattern(int generation, std::size_t size) {
    // Generation 1 adds 4099 bytes: with size 30954, generation 0 has 30954 bytes and generation 1
    // has 35053.
    std::vector<std::uint8_t> bytes(size + static_cast<std::size_t>(generation) * 4099);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(generation) * 101 + 1);
    return bytes;
}

std::optional<int> Which(const std::optional<std::vector<std::uint8_t>>& held,
                         const Contents& contents) {
    // The loop stops at once when held is nullopt, so a file that couldn't be read counts as
    // holding neither generation; otherwise the first exact byte-for-byte match wins.
    for (int generation = 0; generation < 2 && held; ++generation) {
        if (*held == contents[static_cast<std::size_t>(generation)])
            return generation;
    }
    return std::nullopt;
}

constexpr const char* kKeyPath = "software\\Quorvanegmmouse";
constexpr const char* kValueName = "LK3PROFILE.pfd";

// The state record's value, stored through the file registry.
class RegistryValueTarget final : public SaveTarget {
public:
    explicit RegistryValueTarget(const fs::path& folder)
        : folder_(folder / "registry"), registry_(folder_, folder / "local-machine"),
          store_(registry_) {
        store_.SetRootKey(RegistryRoot::CurrentUser);
        store_.SetKeyPath(kKeyPath);
        store_.SetFileName(kValueName);
    }
    std::string Name() const override { return "registry value"; }
    bool Save(int generation) override {
        // Replaces the store's stream with the chosen generation's bytes, then writes that stream
        // out as the registry value.
        store_.Stream().Assign(contents_[static_cast<std::size_t>(generation)]);
        return store_.SaveStreamToRegistry();
    }
    std::vector<std::optional<int>> Held() const override {
        // Rereads through a new FileRegistry over the same two folders rather than through
        // registry_, so the answer comes from what is on disk. Any read status other than Ok
        // counts as holding neither generation.
        FileRegistry registry(folder_, folder_.parent_path() / "local-machine");
        const RegistryReadResult read =
            registry.ReadValue(RegistryRoot::CurrentUser, kKeyPath, kValueName);
        if (read.status != RegistryStatus::Ok)
            return {std::nullopt};
        return {Which(read.value.data, contents_)};
    }

private:
    // Declared before registry_ and store_ because their initialisers use it, and members are
    // built in declaration order; store_ in turn is handed registry_.
    fs::path folder_;
    FileRegistry registry_;
    TuiProfile store_;
    // Two contents of 30954 and 35053 bytes.
    Contents contents_{Pattern(0, 30954), Pattern(1, 30954)};
};

// A stored profile's file in the profile folder.
class ProfileFileTarget final : public SaveTarget {
public:
    explicit ProfileFileTarget(const fs::path& folder)
        : folder_(folder / "Gaming Mouse Quorvane"), registry_(folder / "unused", folder / "unused"),
          store_(registry_) {
        // The folder is created before any save. The store gets it as a string ending in '/' plus
        // a separate file name, and Held reads the same folder/LK3Profile1.pfd.
        fs::create_directories(folder_);
        store_.SetFilePath(folder_.string() + "/");
        store_.SetFileName("LK3Profile1.pfd");
    }
    std::string Name() const override { return "profile file"; }
    bool Save(int generation) override {
        store_.Stream().Assign(contents_[static_cast<std::size_t>(generation)]);
        return store_.SaveStreamToFile();
    }
    std::vector<std::optional<int>> Held() const override {
        return {Which(FileBytes(folder_ / "LK3Profile1.pfd"), contents_)};
    }

private:
    fs::path folder_;
    FileRegistry registry_;
    TuiProfile store_;
    // Two contents of 109816 and 113915 bytes.
    Contents contents_{Pattern(0, 109816), Pattern(1, 109816)};
};

// A library of three macros exported to their files.
class MacroFilesTarget final : public SaveTarget {
public:
    explicit MacroFilesTarget(const fs::path& folder) : folder_(folder / "LK3Profile1_Macros") {
        for (int generation = 0; generation < 2; ++generation) {
            auto& list = lists_[static_cast<std::size_t>(generation)];
            list = std::make_unique<TMACROKEYINFOLIST>(ZeroRecord<TMACROKEYINFOLIST>());
            list->nMacroInfoCount = kMacros;
            for (int m = 0; m < kMacros; ++m) {
                TMACROKEYINFO& macro = list->MacroInfos[m];
                WriteText(macro.szMacroName, Name(m));
                macro.Version = kMacroValidVersion;
                // Generation 0 macros get two actions and generation 1 macros get three. The third
                // action field is 4 + m + generation, so for m = 1 it is 5 in generation 0 and 6
                // in generation 1.
                macro.MacroListCount = 2 + generation;
                for (int a = 0; a < macro.MacroListCount; ++a)
                    macro.MacroList[a] = {4, static_cast<std::uint16_t>(a % 2 == 0),
                                          static_cast<std::uint8_t>(4 + m + generation), 0};
            }
        }
    }
    std::string Name() const override { return "macro files"; }
    bool Save(int generation) override {
        return SaveMacroKeyInfoListToMacroFiles(*lists_[static_cast<std::size_t>(generation)],
                                                folder_)
            .Ok();
    }
    std::vector<std::optional<int>> Held() const override {
        std::vector<std::optional<int>> held;
        for (int m = 0; m < kMacros; ++m) {
            // Each macro file is matched against both generations' images of that one macro, so
            // the three files are judged separately.
            const Contents contents{ToImage(lists_[0]->MacroInfos[m]),
                                    ToImage(lists_[1]->MacroInfos[m])};
            held.push_back(Which(FileBytes(folder_ / MacroFileName(Name(m))), contents));
        }
        return held;
    }

private:
    static constexpr int kMacros = 3;
    static std::u16string Name(int m) { return u"Macro " + Utf8ToUtf16(std::to_string(m + 1)); }

    fs::path folder_;
    std::array<std::unique_ptr<TMACROKEYINFOLIST>, 2> lists_;
};

// KDE's kdeglobals with the wheel lines among the user's other settings.
class KdeGlobalsTarget final : public SaveTarget {
public:
    explicit KdeGlobalsTarget(const fs::path& folder)
        : file_(folder / "config" / "kdeglobals"), settings_(file_) {
        std::string base = "[General]\nColorScheme=BreezeDark\n";
        for (int i = 0; i < 60; ++i) // longer than the full-disk test's write limit
            base += "Entry" + std::to_string(i) + "=a value the user set long ago\n";
        base += "\n[KDE]\nSingleClick=false\n";
        // Written only when absent, so a rerun over the same folder keeps whatever the file
        // already holds, while the expected contents below are still derived from base.
        if (!fs::exists(file_)) {
            fs::create_directories(file_.parent_path());
            std::ofstream(file_, std::ios::binary) << base;
        }
        for (int generation = 0; generation < 2; ++generation) {
            // Each generation's expected text is base with WheelScrollLines set in the KDE group:
            // 3 for generation 0 and 7 for generation 1.
            const std::string text = SetKConfigEntry(base, "KDE", "WheelScrollLines",
                                                     std::to_string(kLines[generation]));
            contents_[static_cast<std::size_t>(generation)].assign(text.begin(), text.end());
        }
    }
    std::string Name() const override { return "kdeglobals"; }
    bool Save(int generation) override {
        // Only the Applied result counts as a successful save.
        return settings_.SetWheelScrollLines(kLines[generation]) == MouseSettingResult::Applied;
    }
    std::vector<std::optional<int>> Held() const override {
        return {Which(FileBytes(file_), contents_)};
    }

private:
    static constexpr int kLines[2] = {3, 7};
    fs::path file_;
    KdeMouseSettings settings_;
    Contents contents_;
};

} // namespace

// Returns the targets in a fixed order: registry value, profile file, macro files, kdeglobals. The
// profile and kdeglobals constructors already create folders on disk.
std::vector<std::unique_ptr<SaveTarget>> MakeSaveTargets(const fs::path& folder) {
    std::vector<std::unique_ptr<SaveTarget>> targets;
    targets.push_back(std::make_unique<RegistryValueTarget>(folder));
    targets.push_back(std::make_unique<ProfileFileTarget>(folder));
    targets.push_back(std::make_unique<MacroFilesTarget>(folder));
    targets.push_back(std::make_unique<KdeGlobalsTarget>(folder));
    return targets;
}

std::vector<fs::path> LeftTemporaryFiles(const fs::path& folder) {
    std::vector<fs::path> left;
    std::error_code error;
    // Errors go into error instead of being thrown, so a missing folder, or a step that fails,
    // ends the scan and returns what was found up to then.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // Matches any entry at any depth, file or folder, whose name begins with a dot.
        if (it->path().filename().string().starts_with("."))
            left.push_back(it->path());
    }
    return left;
}

} // namespace qv::test
