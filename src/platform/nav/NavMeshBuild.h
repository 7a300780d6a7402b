// Cuts a navigation mesh out of a triangle soup (voxelise, erode by the character's radius,
// split into regions, polygons and a height detail) and packs it the way the mesh loads.
// Internal to the navigation layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/nav/NavWorld.h"

namespace kokoro::nav {

// The packed mesh, ready for loading; false with a one-line reason when nothing walkable came
// out of the geometry or a build step failed.
bool BuildNavMeshData(const NavGeometry& geometry, const NavBuildSettings& settings, std::vector<uint8_t>& out,
                      std::string& error);

}  // namespace kokoro::nav
