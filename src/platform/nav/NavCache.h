// The navigation meshes kept on disk, one file per scene and geometry: a header (magic,
// version, the build's hash, size, checksum) and the packed mesh. Internal to the navigation
// layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/nav/NavWorld.h"

namespace kokoro::nav {

// The checksum a cache file's header keeps of the mesh after it.
uint64_t Checksum(const uint8_t* data, size_t size);
// The cache key: the builder's version, the settings and every triangle.
uint64_t HashOf(const NavGeometry& geometry, const NavBuildSettings& settings);
// "<dir>/<scene>-<hash in hex>.nav"; an empty `dir` is the data folder's navcache/.
std::string CachePath(const std::string& dir, const std::string& sceneName, uint64_t hash);
// The mesh kept for `hash`; false when there is none, or (with `why`) when the file is damaged
// or does not hold a mesh that adds up (CheckTile).
bool ReadCache(const std::string& path, uint64_t hash, std::vector<uint8_t>& data, std::string& why);
// The same, from the bytes of a whole cache file.
bool ParseCache(const uint8_t* bytes, size_t size, uint64_t hash, std::vector<uint8_t>& data, std::string& why);
// Whether packed mesh data is safe to hand to the navigation library: its header's counts fill
// exactly `size` bytes and every index, bound and offset inside it stays within its array.
// False with a short reason otherwise.
bool CheckTile(const uint8_t* data, size_t size, std::string& why);
// Keeps the mesh atomically (the folder made if need be) and drops the scene's older meshes,
// which are for geometry it no longer has. False (with `error`) when it could not be kept.
bool WriteCache(const std::string& path, const std::string& sceneName, uint64_t hash, const std::vector<uint8_t>& data,
                std::string& error);

}  // namespace kokoro::nav
