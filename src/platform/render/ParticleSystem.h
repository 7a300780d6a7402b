// Short bursts of coloured specks (a weapon taken, dust): Play() throws them out, gravity pulls
// them down and each fades over its lifetime.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Renderer.h"

namespace kokoro {

class ParticleSystem : public Renderer {
public:
    // Each burst allocates its particles at once; a scene asks for at most this many.
    static constexpr int kMaxBurstCount = 1000;
    int burstCount = 24;
    float startLifetime = 0.8f;  // seconds of game time
    float startSpeed = 2.5f;
    float startSize = 0.08f;
    Color startColor{1.f, 0.85f, 0.35f, 1};
    Color endColor{1.f, 0.55f, 0.2f, 0};
    float gravityModifier = 1;  // times 9.81 downwards
    float spread = 60;          // half-angle of the cone around the object's up, degrees
    bool playOnAwake = false;

    void Play();
    void Clear();
    // Has specks alive.
    bool isPlaying() const { return !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }

    struct Particle {
        Vector3 position, velocity;
        float age = 0, lifetime = 1, size = 0.1f;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    Color ColorAt(const Particle& p) const;
    void Simulate(float dt);

    void Awake() override;
    void OnAttached() override;
    void GetWorldBounds(Vector3& min, Vector3& max) const override;
    static void Describe(Schema<ParticleSystem>& s);

private:
    float Random01();
    std::vector<Particle> particles_;
    // Its own generator, so that effects never move the game's random sequence.
    uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace kokoro
