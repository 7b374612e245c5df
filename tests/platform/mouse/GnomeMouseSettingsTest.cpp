// GNOME's settings are written to GSettings' memory backend only: the
// variable is set before any test runs, so GIO never reaches dconf and the
// real desktop is never changed.
#include "platform/linux/GnomeMouseSettings.h"

#include "TempDir.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace qv {
namespace {

namespace fs = std::filesystem;
using Result = MouseSettingResult;

constexpr const char* kMouse = "org.gnome.desktop.peripherals.mouse";
constexpr const char* kTouchpad = "org.gnome.desktop.peripherals.touchpad";

// Just the keys the program writes, for systems without GNOME's schemas.
constexpr const char* kStandInSchemas = R"(<schemalist>
  <enum id="org.gnome.desktop.GDesktopPointerAccelProfile">
    <value nick="default" value="0"/><value nick="flat" value="1"/>
    <value nick="adaptive" value="2"/>
  </enum>
  <schema id="org.gnome.desktop.peripherals.mouse" path="/org/gnome/desktop/peripherals/mouse/">
    <key name="speed" type="d"><default>0</default><range min="-1" max="1"/></key>
    <key name="accel-profile" enum="org.gnome.desktop.GDesktopPointerAccelProfile">
      <default>'default'</default></key>
    <key name="double-click" type="i"><default>400</default></key>
  </schema>
  <schema id="org.gnome.desktop.peripherals.touchpad"
          path="/org/gnome/desktop/peripherals/touchpad/">
    <key name="speed" type="d"><default>0</default><range min="-1" max="1"/></key>
  </schema>
</schemalist>
)";

// Searches each folder in XDG_DATA_DIRS, split on ':' with empty entries skipped, for GNOME's
// peripherals schema source. When the variable is unset or empty, the XDG default
// "/usr/local/share:/usr/share" is searched. Only the .xml source is looked for, not a compiled
// schema.
bool SystemHasMouseSchema() {
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(list, dir, ':');)
        if (!dir.empty() &&
            fs::exists(fs::path(dir) /
                       "glib-2.0/schemas/org.gnome.desktop.peripherals.gschema.xml"))
            return true;
    return false;
}

class MemoryBackendEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ::setenv("GSETTINGS_BACKEND", "memory", 1);
        if (SystemHasMouseSchema())
            return;
        schemas_ = std::make_unique<test::TempDir>();
        std::ofstream(schemas_->path() / "quorvane-test.gschema.xml") << kStandInSchemas;
        // The single quotes let the shell read the folder path as one word even if it holds
        // spaces.
        const std::string command = "glib-compile-schemas '" + schemas_->path().string() + "'";
        if (std::system(command.c_str()) == 0)
            ::setenv("GSETTINGS_SCHEMA_DIR", schemas_->path().c_str(), 1);
    }

private:
    // Held as a member, so the folder still exists after SetUp returns.
    std::unique_ptr<test::TempDir> schemas_;
};

// Registering during static initialization puts the environment in place before the tests run, and
// gtest takes ownership of the object.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MemoryBackendEnvironment);

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// True when the default schema source knows the id, searching its parent sources too. The returned
// reference is released at once because only its presence matters, and a missing default source
// counts as not installed.
bool SchemaInstalled(const char* id) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr;
    if (schema)
        g_settings_schema_unref(schema);
    return schema != nullptr;
}

struct GnomeFixture : ::testing::Test {
    void SetUp() override {
        // Stops before any write if the environment did not select the memory backend.
        ASSERT_STREQ(std::getenv("GSETTINGS_BACKEND"), "memory");
        if (!SchemaInstalled(kMouse))
            GTEST_SKIP() << "neither GNOME's schemas nor glib-compile-schemas are here";
        Mouse.reset(g_settings_new(kMouse));
        // Puts every key the tests write back to its schema default, so each test starts from the
        // same values.
        for (const char* key : {"speed", "accel-profile", "double-click"})
            g_settings_reset(Mouse.get(), key);
    }
    std::unique_ptr<GSettings, ObjectUnref> Mouse;
};

TEST_F(GnomeFixture, SpeedMapsOntoMinusOneToOne) {
    GnomeMouseSettings gnome;
    // Speeds are clamped to 1..20 first, so 99 acts as 20 and gives 1.0, while the midpoint 10
    // gives GNOME's 0.
    const std::pair<int, double> cases[] = {{1, -1.0}, {10, 0.0}, {15, 0.5}, {20, 1.0}, {99, 1.0}};
    for (const auto& [speed, expected] : cases) {
        EXPECT_EQ(gnome.SetPointerSpeed(speed), Result::Applied);
        EXPECT_DOUBLE_EQ(g_settings_get_double(Mouse.get(), "speed"), expected) << speed;
    }
}

TEST_F(GnomeFixture, AccelerationSetsTheProfileAndDoubleClickTheTime) {
    GnomeMouseSettings gnome;
    // Only preset 0 selects the flat profile; both 1 and 3 become adaptive.
    const std::pair<int, const char*> profiles[] = {{1, "adaptive"}, {0, "flat"}, {3, "adaptive"}};
    for (const auto& [preset, expected] : profiles) {
        EXPECT_EQ(gnome.SetAcceleration(preset), Result::Applied);
        gchar* profile = g_settings_get_string(Mouse.get(), "accel-profile");
        EXPECT_STREQ(profile, expected) << preset;
        g_free(profile);
    }
    // Times are clamped to 200..900 ms before writing, so 50 is stored as 200 and 5000 as 900.
    const std::pair<int, int> times[] = {{550, 550}, {50, 200}, {5000, 900}};
    for (const auto& [time, expected] : times) {
        EXPECT_EQ(gnome.SetDoubleClickTime(time), Result::Applied);
        EXPECT_EQ(g_settings_get_int(Mouse.get(), "double-click"), expected) << time;
    }
    // GNOME has no wheel-lines key here, so the call reports Unsupported and writes nothing.
    EXPECT_EQ(gnome.SetWheelScrollLines(3), Result::Unsupported);
}

TEST_F(GnomeFixture, MissingSchemasAndKeysAreUnsupportedNotFatal) {
    // Neither schema id exists, so every setter answers Unsupported and the process carries on.
    GnomeMouseSettings absent({"org.quorvane.no-such-schema", "org.quorvane.no-such-either"});
    EXPECT_EQ(absent.SetPointerSpeed(5), Result::Unsupported);
    EXPECT_EQ(absent.SetAcceleration(2), Result::Unsupported);
    EXPECT_EQ(absent.SetDoubleClickTime(300), Result::Unsupported);

    // A schema without double-click sends it to the older schema instead.
    if (!SchemaInstalled(kTouchpad))
        GTEST_SKIP() << "no second schema to stand in for an older GNOME";
    // The touchpad schema has no double-click key, so 333 goes to the next schema in the list, the
    // mouse one, and is read back through the fixture's handle.
    GnomeMouseSettings older({kTouchpad, kMouse});
    EXPECT_EQ(older.SetDoubleClickTime(333), Result::Applied);
    EXPECT_EQ(g_settings_get_int(Mouse.get(), "double-click"), 333);
    EXPECT_EQ(GnomeMouseSettings({kTouchpad, ""}).SetDoubleClickTime(333), Result::Unsupported);
}

} // namespace
} // namespace qv
