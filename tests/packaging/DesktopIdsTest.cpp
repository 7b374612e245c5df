// The IDs the windows give as their desktop file name are the names of the
// desktop entries the package installs, and the AppStream record and the
// icon go by the window's.
#include "app/DesktopIds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qv {
namespace {

const std::filesystem::path kData = QUORVANE_SOURCE_DATA;

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DesktopIds, NameTheDesktopEntriesAndTheAppStreamRecord) {
    for (const char* id : {kWindowDesktopId, kMonitorDesktopId}) {
        const std::string entry = Read(kData / (std::string(id) + ".desktop"));
        ASSERT_FALSE(entry.empty()) << id;
        EXPECT_NE(entry.find(std::string("\nIcon=") + kWindowDesktopId + "\n"), std::string::npos)
            << id;
    }
    const std::string record = Read(kData / (std::string(kWindowDesktopId) + ".metainfo.xml.in"));
    EXPECT_NE(record.find(std::string("<id>") + kWindowDesktopId + "</id>"), std::string::npos);
    EXPECT_NE(record.find(std::string(">") + kWindowDesktopId + ".desktop</launchable>"),
              std::string::npos);
}

} // namespace
} // namespace qv
