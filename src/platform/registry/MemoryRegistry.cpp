/*
 * Keeps each root as a tree of Nodes whose subkeys are held by unique_ptr, so a Node's address
 * survives later insertions. Key objects read and write a Node's value map directly.
 * Registry::OpenKey validates first, so Open sees only a valid root and folded components, the
 * same form that MakeKeyUnopenable stores. A Key refers back to the registry to learn whether
 * writes are refused, so the registry must outlive every key it opened.
 */
#include "platform/registry/MemoryRegistry.h"

namespace qv {

class MemoryRegistry::Key final : public RegistryKey {
public:
    Key(const MemoryRegistry& registry, Node& node) : registry_(registry), node_(node) {}

private:
    RegistryReadResult Load(const std::string& name) const override {
        const auto found = node_.values.find(name);
        if (found == node_.values.end())
            return {RegistryStatus::NotFound, {}};
        return {RegistryStatus::Ok, found->second};
    }

    RegistryStatus Store(const std::string& name, RegistryValueType type,
                         std::span<const std::uint8_t> data) override {
        // Checked before the map is touched, so a refused write leaves any existing value as it
        // was.
        if (registry_.writesRefused_)
            return RegistryStatus::AccessDenied;
        // Replaces both the type and the bytes of an existing value.
        node_.values[name] = RegistryValue{type, {data.begin(), data.end()}};
        return RegistryStatus::Ok;
    }

    const MemoryRegistry& registry_;
    Node& node_; // nodes are never removed, so this stays valid
};

MemoryRegistry::MemoryRegistry() {
    for (RegistryRoot root :
         {RegistryRoot::ClassesRoot, RegistryRoot::CurrentUser, RegistryRoot::LocalMachine,
          RegistryRoot::Users, RegistryRoot::CurrentConfig})
        roots_[root];
}

MemoryRegistry::~MemoryRegistry() = default;

void MemoryRegistry::MakeKeyUnopenable(RegistryRoot root, std::string_view path) {
    // A path that cannot be split is ignored, and nothing becomes unopenable.
    if (std::optional<std::vector<std::string>> components = SplitRegistryKeyPath(path))
        unopenable_.emplace(root, std::move(*components));
}

bool MemoryRegistry::KeyExists(RegistryRoot root, std::string_view path) const {
    const auto rootNode = roots_.find(root);
    const std::optional<std::vector<std::string>> components = SplitRegistryKeyPath(path);
    if (rootNode == roots_.end() || !components)
        return false;
    const Node* node = &rootNode->second;
    for (const std::string& component : *components) {
        const auto found = node->subkeys.find(component);
        if (found == node->subkeys.end())
            return false;
        node = found->second.get();
    }
    return true;
}

RegistryOpenResult MemoryRegistry::Open(RegistryRoot root,
                                        const std::vector<std::string>& components,
                                        RegistryOpen mode) {
    ++openCount_;
    // Counted even when refused. The refusal comes before the walk, so CreateMissing creates
    // nothing under an unopenable key.
    if (unopenable_.contains({root, components}))
        return {RegistryStatus::AccessDenied, nullptr};
    Node* node = &roots_.at(root);
    for (const std::string& component : components) {
        auto found = node->subkeys.find(component);
        if (found == node->subkeys.end()) {
            // Existing mode stops at the first missing component. CreateMissing builds every
            // missing level instead, so A\B\C under an empty root creates three nodes.
            if (mode != RegistryOpen::CreateMissing)
                return {RegistryStatus::NotFound, nullptr};
            found = node->subkeys.emplace(component, std::make_unique<Node>()).first;
        }
        node = found->second.get();
    }
    return {RegistryStatus::Ok, std::make_unique<Key>(*this, *node)};
}

} // namespace qv
