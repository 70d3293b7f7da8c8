// ITextLabel: a text element as the line model writes and tints it (a building's price label).
// The text widget implements it (or an adapter over it); the scene wires it.
#pragma once

#include <glm/vec4.hpp>
#include <string>

class ITextLabel {
public:
    virtual ~ITextLabel() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual glm::vec4 Color() const = 0;
    virtual void SetColor(const glm::vec4& color) = 0;
};
