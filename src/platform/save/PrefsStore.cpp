/*
 * Forwards the static calls to one function-local KeyValueFile and gathers consecutive SetInts
 * into a single batch, which stays open until Flush or Close ends it.
 */
#include "platform/save/PrefsStore.h"

#include "platform/save/KeyValueFile.h"

namespace {

struct Prefs {
    KeyValueFile file{"PrefsStore"};
    bool staging = false; // SetInts since the last Flush sit in one open transaction
};

Prefs& State() {
    static Prefs prefs;
    return prefs;
}

} // namespace

bool PrefsStore::Open(const std::filesystem::path& file) {
    Close();
    return State().file.Open(file);
}

void PrefsStore::Close() {
    // The open batch has to end while the file is still open.
    Flush();
    State().file.Close();
}

bool PrefsStore::IsOpen() {
    return State().file.IsOpen();
}

bool PrefsStore::Has(std::string_view key) {
    return State().file.Has(key);
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t fallback) {
    return State().file.Load(key, fallback);
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    Prefs& prefs = State();
    // Begins a batch only when none is open: three SetInts and a Flush make one BeginBatch and one
    // EndBatch.
    if (!prefs.staging) prefs.file.BeginBatch();
    prefs.staging = true;
    prefs.file.Save(key, value);
}

void PrefsStore::Flush() {
    Prefs& prefs = State();
    if (prefs.staging) prefs.file.EndBatch();
    prefs.staging = false;
}
