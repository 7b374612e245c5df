/*
 * Keeps the registered clients in a function-local static vector, duplicates included.
 * RetranslateLanguageClients first copies the distinct pointers into a snapshot, then checks each
 * against the live list before calling it, so clients may register or unregister during the walk.
 */
#include "localisation/LanguageClients.h"

#include <algorithm>
#include <vector>

namespace qv {

namespace {

// Used on the user-interface thread only, like the windows in it.
std::vector<LanguageClient*>& Clients() {
    static std::vector<LanguageClient*> clients;
    return clients;
}

bool IsRegistered(const LanguageClient* client) {
    const auto& clients = Clients();
    return std::find(clients.begin(), clients.end(), client) != clients.end();
}

} // namespace

void RegisterLanguageClient(LanguageClient& client) {
    Clients().push_back(&client);
}

void UnregisterLanguageClient(LanguageClient& client) {
    auto& clients = Clients();
    // Only the first match is erased, so a client registered twice stays registered once.
    const auto entry = std::find(clients.begin(), clients.end(), &client);
    if (entry != clients.end())
        clients.erase(entry);
}

int uiParentFormCount() {
    return static_cast<int>(Clients().size());
}

void RetranslateLanguageClients() {
    std::vector<LanguageClient*> walk;
    for (LanguageClient* client : Clients())
        if (std::find(walk.begin(), walk.end(), client) == walk.end())
            walk.push_back(client);
    for (LanguageClient* client : walk)
        if (IsRegistered(client))
            client->RetranslateTexts();
}

} // namespace qv
