/*
 * Forwards each call to one KeyValueFile, built on first use so that callers need not care about
 * static initialisation order; Batch ties begin and end to a scope.
 */
#include "platform/save/SaveStore.h"

KeyValueFile& SaveStore::Store() {
    static KeyValueFile store("SaveStore");
    return store;
}

bool SaveStore::Open(const std::filesystem::path& file) {
    return Store().Open(file);
}
void SaveStore::Close() {
    Store().Close();
}
bool SaveStore::IsOpen() {
    return Store().IsOpen();
}
const std::filesystem::path& SaveStore::File() {
    return Store().File();
}
void SaveStore::DeleteFile() {
    Store().DeleteFile();
}

SaveStore::Batch::Batch() {
    Store().BeginBatch();
}
SaveStore::Batch::~Batch() {
    Store().EndBatch();
}
