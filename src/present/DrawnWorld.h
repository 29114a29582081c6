// What the scene renderer drew, in the terms a test can check against the picture: each object's
// model, the box it covers on screen and how high its top and its painted surface (a pond's water,
// a truck's paint) lie in the world, and the heights of the ground. Written into a screenshot's
// layout file ("world"), read from the draw list and the geometry the renderer draws.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "present/Mat4.h"
#include "present/SceneDrawList.h"
#include "present/UiTree.h"

namespace haulroad::present {

struct DrawnModel {
    std::string model;  // the model library's name; "" for a plain shape
    std::string name;   // the scene object's name; "" for a prop
    std::string texture;
    /// The box around every vertex on screen (pixels, origin top left, cut to the window); none when
    /// it lies wholly outside the window or partly behind the eye.
    std::optional<UiRect::Box> rect;
    float top = 0;  // world height of its highest vertex
    /// World height of its highest painted vertex (the part that takes the renderer's colour and
    /// texture), where it has one.
    std::optional<float> paintTop;
};

struct DrawnWorld {
    std::vector<DrawnModel> models;  // the scene's objects, in drawing order; props are left out
    std::vector<float> ground;       // the height of each terrain's surface
};

/// The draw list as drawn through `viewProjection` into a `width` x `height` window.
DrawnWorld describeDrawnWorld(const SceneDrawList& list, const Mat4& viewProjection, int width, int height);

}  // namespace haulroad::present
