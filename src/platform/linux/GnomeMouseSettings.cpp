/*
 * Writes GNOME mouse settings into GSettings. Each setter takes the mutex, converts its input with
 * the mapping helpers, and calls WriteIfPresent. WriteIfPresent looks the schema up in the default
 * source and checks that it has the key. WriteKey then checks the value's type and range, writes
 * it and syncs. A missing schema or key, or a value that does not fit, gives Unsupported; a write
 * GSettings refuses gives Failed. The double-click time tries the Mouse schema first and otherwise
 * falls back.
 */
#include "platform/linux/GnomeMouseSettings.h"

#include "platform/mouse/MouseSettingMapping.h"

#include <gio/gio.h>

#include <memory>

namespace qv {
namespace {

struct SchemaUnref {
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};
struct KeyUnref {
    void operator()(GSettingsSchemaKey* key) const { g_settings_schema_key_unref(key); }
};
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using SchemaPtr = std::unique_ptr<GSettingsSchema, SchemaUnref>;
using KeyPtr = std::unique_ptr<GSettingsSchemaKey, KeyUnref>;

// The schema when it is installed and has `key`.
SchemaPtr FindSchemaWithKey(const std::string& id, const char* key) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // With no schema source, or an empty schema id, there is nothing to look up.
    if (!source || id.empty())
        return nullptr;
    // TRUE also searches the parent sources of the default source.
    SchemaPtr schema(g_settings_schema_source_lookup(source, id.c_str(), TRUE));
    if (!schema || !g_settings_schema_has_key(schema.get(), key))
        return nullptr;
    return schema;
}

// Writes `value` (floating references are taken over) after checking it
// against the key's type and range, and waits until the backend has it.
MouseSettingResult WriteKey(const SchemaPtr& schema, const char* key, GVariant* value) {
    // Sinking makes the reference owned here, so the unref at the end frees the value on both
    // paths.
    g_variant_ref_sink(value);
    KeyPtr schemaKey(g_settings_schema_get_key(schema.get(), key));
    MouseSettingResult result = MouseSettingResult::Unsupported;
    if (g_variant_is_of_type(value, g_settings_schema_key_get_value_type(schemaKey.get())) &&
        g_settings_schema_key_range_check(schemaKey.get(), value)) {
        std::unique_ptr<GSettings, ObjectUnref> settings(
            g_settings_new_full(schema.get(), nullptr, nullptr));
        // g_settings_set_value returns false when the key cannot be written, for example when it
        // is locked.
        result = g_settings_set_value(settings.get(), key, value) ? MouseSettingResult::Applied
                                                                  : MouseSettingResult::Failed;
        // g_settings_sync blocks until pending writes reach the backend, so the write is complete
        // on return.
        g_settings_sync();
    }
    g_variant_unref(value);
    return result;
}

MouseSettingResult WriteIfPresent(const std::string& schemaId, const char* key, GVariant* value) {
    SchemaPtr schema = FindSchemaWithKey(schemaId, key);
    if (!schema) {
        // Even an unused floating value must be released: sinking it and then dropping that
        // reference frees it.
        g_variant_unref(g_variant_ref_sink(value));
        return MouseSettingResult::Unsupported;
    }
    return WriteKey(schema, key, value);
}

} // namespace

GnomeMouseSettings::GnomeMouseSettings(TGnomeMouseSchemas schemas) : schemas_(std::move(schemas)) {}

MouseSettingResult GnomeMouseSettings::SetPointerSpeed(int speed) {
    std::lock_guard guard(lock_);
    return WriteIfPresent(schemas_.Mouse, "speed", g_variant_new_double(GnomePointerSpeed(speed)));
}

MouseSettingResult GnomeMouseSettings::SetAcceleration(int preset) {
    std::lock_guard guard(lock_);
    return WriteIfPresent(schemas_.Mouse, "accel-profile",
                          g_variant_new_string(GnomeAccelProfile(preset)));
}

MouseSettingResult GnomeMouseSettings::SetDoubleClickTime(int milliseconds) {
    std::lock_guard guard(lock_);
    const gint32 value = ClampDoubleClickTime(milliseconds);
    // The Mouse schema is checked first. If neither schema has the key, WriteIfPresent on the
    // fallback reports Unsupported.
    const std::string& schemaId = FindSchemaWithKey(schemas_.Mouse, "double-click")
                                      ? schemas_.Mouse
                                      : schemas_.DoubleClickFallback;
    return WriteIfPresent(schemaId, "double-click", g_variant_new_int32(value));
}

} // namespace qv
