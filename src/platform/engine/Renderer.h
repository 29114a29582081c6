// A renderer: the shape drawn for its object and the material it draws with. Several renderers may
// share one material; material() gives this renderer a copy of its own, so changes to it leave the
// shared one alone. Headless runs draw nothing; the desktop build reads the shape, size and colour.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

class Renderer : public Component {
  public:
    static constexpr const char* kTypeName = "Renderer";
    static void describe(TypeBuilder<Renderer>& t);

    /// The primitive drawn: a box, an upright cylinder, or a flat plane lying in x and z.
    enum class Shape : std::int32_t { Box = 0, Cylinder = 1, Plane = 2 };

    std::shared_ptr<Material> sharedMaterial;
    Shape shape = Shape::Box;
    /// Full extent along the object's x, y and z before its scale. (0, 0, 0) takes the size of the
    /// object's collider (x and z, 1 high), or a unit cube without one.
    Vec3 size{};
    /// Base colour, red, green and blue from 0 to 1, multiplied with the main texture.
    Vec3 color{0.8f, 0.8f, 0.8f};
    /// The model the window draws in place of `shape` (a truck, a load, a prop of its model
    /// library), in metres in the object's frame; empty for the plain shape. Headless runs ignore it.
    std::string model;

    /// This renderer's own material: a copy of `sharedMaterial` made on first access and kept
    /// from then on (an empty material when there is no shared one). Never nullptr.
    const std::shared_ptr<Material>& material();
    bool hasOwnMaterial() const { return own_ != nullptr; }
    /// The own copy when there is one (made by material()), else nullptr; never makes one.
    const std::shared_ptr<Material>& ownMaterial() const { return own_; }

  private:
    std::shared_ptr<Material> own_;
};

}  // namespace haulroad
