/*
 * Interns sprite names in one process-wide table, so a Sprite carries and compares a small id
 * instead of a string.
 */
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
// The keys of ids are views into the strings in names. Each string has its own allocation, so its
// address survives growth of the vector.
struct Table {
    std::vector<std::unique_ptr<std::string>> names{};
    std::unordered_map<std::string_view, uint32_t> ids;
    Table() { names.push_back(std::make_unique<std::string>()); }
};
Table& T() {
    static Table t;
    return t;
}
} // namespace

uint32_t SpriteNames::Intern(std::string_view name) {
    if (name.empty()) return 0;
    Table& t = T();
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    t.names.push_back(std::make_unique<std::string>(name));
    const uint32_t id = static_cast<uint32_t>(t.names.size() - 1);
    // The key views the stored copy, because the caller's buffer may not outlive this call.
    t.ids.emplace(*t.names.back(), id);
    return id;
}

std::string_view SpriteNames::Name(uint32_t id) {
    Table& t = T();
    return id < t.names.size() ? std::string_view(*t.names[id]) : std::string_view();
}

Sprite Sprite::Named(std::string_view name, glm::vec2 size, glm::vec4 border) {
    Sprite s;
    s.kind = SpriteKind::Custom;
    s.id = SpriteNames::Intern(name);
    s.size = size;
    s.border = border;
    return s;
}

std::string_view Sprite::Name() const {
    return kind == SpriteKind::Custom ? SpriteNames::Name(id) : std::string_view();
}
