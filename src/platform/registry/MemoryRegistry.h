// A registry held in memory, for tests of the modules that keep their state
// in the registry. It serves all five roots with the same name rules as the
// real stores, and can be told to refuse a key or every write, so that the
// failure paths of its users can be exercised.
#pragma once

#include "platform/registry/Registry.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

class MemoryRegistry final : public Registry {
public:
    MemoryRegistry();
    ~MemoryRegistry() override;

    // Opening exactly this key fails with AccessDenied from now on, whether
    // it exists or not.
    void MakeKeyUnopenable(RegistryRoot root, std::string_view path);
    // While set, every value write fails with AccessDenied and changes nothing.
    void SetWritesRefused(bool refused) { writesRefused_ = refused; }

    // Calls of OpenKey that reached the store (a valid root and path).
    int OpenCount() const { return openCount_; }
    bool KeyExists(RegistryRoot root, std::string_view path) const;

private:
    struct Node {
        std::map<std::string, std::unique_ptr<Node>> subkeys;
        std::map<std::string, RegistryValue> values;
    };
    class Key;

    RegistryOpenResult Open(RegistryRoot root, const std::vector<std::string>& components,
                            RegistryOpen mode) override;

    std::map<RegistryRoot, Node> roots_;
    std::set<std::pair<RegistryRoot, std::vector<std::string>>> unopenable_;
    bool writesRefused_ = false;
    int openCount_ = 0;
};

} // namespace qv
