// The interfaces documented in data/dbus/ (which the window and the monitor
// also serve as their introspection data) against the messages the programs
// accept: a method missing from either side, or an argument of another type,
// would reach scripts and the other program only as an error at run time.
#include "platform/linux/CompanionBusAddress.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace qv {
namespace {

struct NodeInfoUnref {
    void operator()(GDBusNodeInfo* AInfo) const { g_dbus_node_info_unref(AInfo); }
};

// Method name to the signature of its in-arguments.
using Methods = std::map<std::string, std::string>;

Methods DocumentedMethods(const std::string& AFile, const char* AInterface) {
    std::ifstream in(std::string(QUORVANE_DBUS_DATA) + "/" + AFile);
    std::stringstream text;
    text << in.rdbuf();
    GError* error = nullptr;
    const std::unique_ptr<GDBusNodeInfo, NodeInfoUnref> node(
        g_dbus_node_info_new_for_xml(text.str().c_str(), &error));
    EXPECT_TRUE(node) << AFile << ": " << (error ? error->message : "");
    if (error)
        g_error_free(error);
    Methods methods;
    const GDBusInterfaceInfo* interface =
        node ? g_dbus_node_info_lookup_interface(node.get(), AInterface) : nullptr;
    EXPECT_NE(interface, nullptr) << AFile << " has no interface " << AInterface;
    for (GDBusMethodInfo** method = interface ? interface->methods : nullptr; method && *method;
         ++method) {
        std::string signature;
        for (GDBusArgInfo** arg = (*method)->in_args; arg && *arg; ++arg)
            signature += (*arg)->signature;
        methods[(*method)->name] = signature;
    }
    return methods;
}

TEST(BusInterfaceTest, TheDocumentedMethodsAreTheAcceptedMessages) {
    for (const auto& [endpoint, file] :
         {std::pair{TCompanionEndpoint::Monitor, "org.quorvane.Monitor.xml"},
          std::pair{TCompanionEndpoint::Configuration, "org.quorvane.Configuration.xml"}}) {
        SCOPED_TRACE(file);
        Methods accepted;
        for (const TCompanionMethod& method : kCompanionMethods)
            if (method.Endpoint == endpoint)
                accepted[method.Name] = BusSignatureOf(method.Arguments);
        EXPECT_EQ(DocumentedMethods(file, BusAddressOf(endpoint).Interface), accepted);
    }
}

} // namespace
} // namespace qv
