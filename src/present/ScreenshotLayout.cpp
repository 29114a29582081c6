/*
 * Writes down as JSON what a screenshot shows, so that the picture's content can be read without
 * looking at pixels. screenshotLayoutJson gathers the interface elements, the tree's own lists of
 * unplaced entries and problems, and optionally the models drawn in the world.
 * writeScreenshotLayout stores such a text under the picture's name with a .json ending.
 */
#include "present/ScreenshotLayout.h"

#include <nlohmann/json.hpp>

namespace haulroad::present {
namespace {

const char* kindName(UiElement::Kind k) {
    switch (k) {
        case UiElement::Kind::Panel:
            return "panel";
        case UiElement::Kind::Text:
            return "text";
        case UiElement::Kind::Button:
            return "button";
        case UiElement::Kind::Image:
            return "image";
        case UiElement::Kind::Bar:
            return "bar";
        case UiElement::Kind::Pointer:
            return "pointer";
        case UiElement::Kind::Control:
            return "control";
    }
    // Reached only by a value outside the enum, which is then reported as a panel.
    return "panel";
}

nlohmann::json elementJson(const UiElement& e) {
    nlohmann::json j;
    j["kind"] = kindName(e.kind);
    j["text"] = e.text;
    j["rect"] = {e.rect.x, e.rect.y, e.rect.w, e.rect.h};
    j["fontPx"] = e.fontPx;
    // An element without a role gets null, while empty names and textures stay empty strings.
    j["role"] = e.role.empty() ? nlohmann::json(nullptr) : nlohmann::json(e.role);
    j["name"] = e.name;
    j["interactable"] = e.interactable;
    j["layer"] = e.layer;
    j["locked"] = e.locked;
    j["texture"] = e.texture;
    if (!e.background.empty()) j["background"] = e.background;
    // The keys from here on appear only where they apply, so a reader has to allow for their
    // absence.
    if (!e.lines.empty()) {
        j["lines"] = e.lines;
        j["textRect"] = {e.textDrawn.x, e.textDrawn.y, e.textDrawn.w, e.textDrawn.h};
    }
    if (e.kind == UiElement::Kind::Bar || e.kind == UiElement::Kind::Pointer) j["value"] = e.value;
    if (e.kind == UiElement::Kind::Control) {
        j["axis"] = e.axis;
        j["value"] = e.value;
        j["held"] = e.held;
    }
    return j;
}

nlohmann::json worldJson(const DrawnWorld& world) {
    nlohmann::json models = nlohmann::json::array();
    for (const DrawnModel& m : world.models) {
        nlohmann::json j;
        j["model"] = m.model;
        j["name"] = m.name;
        j["texture"] = m.texture;
        // A model without a rectangle keeps the key with null, so each entry has the same keys.
        j["rect"] =
            m.rect ? nlohmann::json{m.rect->x, m.rect->y, m.rect->w, m.rect->h} : nlohmann::json(nullptr);
        j["top"] = m.top;
        j["paintTop"] = m.paintTop ? nlohmann::json(*m.paintTop) : nlohmann::json(nullptr);
        models.push_back(std::move(j));
    }
    // The JSON library reads a braced list of pairs that each start with a string as an object, so
    // this gives two keys and not nested arrays.
    return {{"ground", world.ground}, {"models", std::move(models)}};
}

}  // namespace

std::string screenshotLayoutJson(const UiTree& tree, int width, int height,
                                 const std::vector<UiElement>& extra, const DrawnWorld* world) {
    nlohmann::json doc;
    doc["size"] = {width, height};
    nlohmann::json elements = nlohmann::json::array();
    for (const UiElement& e : tree.elements()) elements.push_back(elementJson(e));
    // The extra elements follow the tree's in the same array, with nothing to mark them apart.
    for (const UiElement& e : extra) elements.push_back(elementJson(e));
    doc["elements"] = std::move(elements);
    doc["unplaced"] = tree.unplaced();
    doc["problems"] = tree.problems();
    if (world) doc["world"] = worldJson(*world);
    // Indented by one space per level. dump throws if a string is not valid UTF-8.
    return doc.dump(1) + "\n";
}

std::string layoutPathFor(const std::string& pngPath) {
    const std::size_t dot = pngPath.rfind('.');
    const std::size_t slash = pngPath.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "out.d/shot" becomes "out.d/shot.json",
    // while "out/shot.png" becomes "out/shot.json". Both kinds of slash count.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return pngPath + ".json";
    return pngPath.substr(0, dot) + ".json";
}

std::string writeScreenshotLayout(const ShotFolder& folder, const std::string& pngName,
                                  const std::string& text) {
    return folder.write(layoutPathFor(pngName), text);
}

}  // namespace haulroad::present
