// The window's models, made by code from boxes, cylinders and cones: the truck and its wheels, a
// load for each cargo kind, the stands, gates, finish bays, barriers and ponds that levels hold,
// and the props set along the roads. Content names a model on a renderer (`model`) or through the
// world look (content/world.toml); nothing here knows an object's name.
//
// Every model is in metres in its object's frame: +z forward, +y up, its base at y = 0. Most have a
// size of their own (a truck is a truck); the ones that cover ground (a stand, a barrier, a pond)
// are built to the footprint they are given, the size of the collider they dress.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "present/PrimitiveGeometry.h"

namespace haulroad::present {

/// What the draw list needs to know of a model without building it.
struct ModelTraits {
    /// Half extents in x and z of the soft shadow on the ground below it; 0 for none.
    Vec2 shadow;
    /// Lies below the ground (a pond): the ground and what lies flat on it are not drawn over it.
    bool sunken = false;
    /// Set in line with the row it stands in (a fence), not turned at random like a tree.
    bool inRow = false;
};

struct Model : ModelTraits {
    Geometry geometry;  // paint 1 takes the renderer's colour and texture, paint 0 its own colour
    /// Built to the footprint given (x and z of a collider) rather than to a size of its own.
    bool fitsFootprint = false;
};

class ModelLibrary {
  public:
    /// Whether `name` is a model of the library.
    static bool knows(std::string_view name);
    /// Whether the model is built to a footprint (so one mesh serves one footprint).
    static bool fitsFootprint(std::string_view name);
    /// The model, built to `footprint` (x and z, metres) where it fits one; an empty model for a
    /// name the library does not know.
    static Model build(std::string_view name, Vec3 footprint);
    /// The model's traits (all off for a name it does not know); cheap, kept after the first ask.
    static ModelTraits traits(std::string_view name);
    /// Every model name, for tests and the content check.
    static std::vector<std::string> names();
};

}  // namespace haulroad::present
