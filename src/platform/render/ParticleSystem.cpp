// Particle bursts, simulated on the game's scaled time.
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/data/Registry.h"
#include "platform/render/RenderScene.h"

namespace kokoro {

// Play appends a burst of particles in world space, drawing a direction, speed, lifetime and size
// for each; Simulate then ages and moves them and drops the expired ones, and ColorAt turns age
// into a colour for drawing. The draws all come from rng_, which OnAttached mixes with the
// object's id, so a burst also depends on how many draws came before it. Once thrown, particles no
// longer follow the object.
float ParticleSystem::Random01() {
    // xorshift32: cheap, repeatable, and apart from the game's own generator.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleSystem::Play() {
    Vector3 origin = transform().position();
    Quaternion rot = transform().rotation();
    float maxAngle = std::clamp(spread, 0.f, 180.f) * kDeg2Rad;
    int n = std::max(0, burstCount);
    particles_.reserve(particles_.size() + size_t(n));
    for (int i = 0; i < n; ++i) {
        // A direction in a cone around the object's up, spread evenly over the cap's area.
        float cosA = 1.f - Random01() * (1.f - std::cos(maxAngle));
        // With the default spread of 60, cos(maxAngle) is 0.5, so cosA falls between 0.5 and 1;
        // the max keeps rounding from handing sqrt a negative.
        float sinA = std::sqrt(std::max(0.f, 1.f - cosA * cosA));
        float phi = Random01() * 2.f * Mathf::PI;
        Vector3 dir = rot * Vector3(sinA * std::cos(phi), cosA, sinA * std::sin(phi));
        Particle p;
        p.position = origin;
        p.velocity = dir * (startSpeed * (0.6f + 0.4f * Random01()));
        // The floor keeps lifetime above zero, since ColorAt divides by it; the default 0.8 gives
        // 0.6 to 0.8 seconds.
        p.lifetime = std::max(0.01f, startLifetime * (0.75f + 0.25f * Random01()));
        p.size = startSize * (0.7f + 0.6f * Random01());
        particles_.push_back(p);
    }
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Simulate(float dt) {
    if (particles_.empty() || dt <= 0) return;
    Vector3 g = Vector3::down() * (9.81f * gravityModifier);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity goes first, so the move uses the new speed: from rest, with dt 0.1 and
        // gravityModifier 1, a particle drops 0.0981.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::GetWorldBounds(Vector3& min, Vector3& max) const {
    // Starting from the object's position makes the box a single point when no particles are
    // alive.
    min = max = transform().position();
    for (const Particle& p : particles_) {
        min = {std::min(min.x, p.position.x), std::min(min.y, p.position.y), std::min(min.z, p.position.z)};
        max = {std::max(max.x, p.position.x), std::max(max.y, p.position.y), std::max(max.z, p.position.z)};
    }
}

void ParticleSystem::OnAttached() {
    // Each effect gets its own repeatable sequence.
    rng_ ^= uint32_t(gameObject().id()) * 2654435761u;
    // Xorshift never leaves zero: Random01 would return 0 forever.
    if (rng_ == 0) rng_ = 1;
    scene().GetSystem<RenderScene>().Add(this);
}

void ParticleSystem::Describe(Schema<ParticleSystem>& s) {
    s.Field("burstCount", &ParticleSystem::burstCount, 0, kMaxBurstCount)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("spread", &ParticleSystem::spread)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Op("Play", &ParticleSystem::Play)
        .Op("Clear", &ParticleSystem::Clear);
}

}  // namespace kokoro
