// The process-wide list of windows that show translated texts. A window
// registers while it lives; when the interface language changes, every
// registered window is asked to show its texts again, each passing its texts
// through the translation look-up (Translate.h).
#pragma once

namespace qv {

class LanguageClient {
public:
    // Called once for every language change, and once more before it while
    // the previous language is dropped: that time the look-up runs backwards,
    // so a window that keeps only the texts it shows gets its English texts
    // back. A window translates everything it shows here: the texts of its
    // drawn scene and the captions and hints of its controls.
    virtual void RetranslateTexts() = 0;

protected:
    ~LanguageClient() = default;
};

// A client registered twice counts twice and needs two unregistrations; it
// is still asked only once per walk.
void RegisterLanguageClient(LanguageClient& client);
void UnregisterLanguageClient(LanguageClient& client);

// The number of registrations.
int uiParentFormCount();

// Asks every registered client to retranslate, in order of registration.
// Clients may register or unregister meanwhile: one unregistered before its
// turn is skipped, one registered meanwhile waits for the next walk.
void RetranslateLanguageClients();

} // namespace qv
