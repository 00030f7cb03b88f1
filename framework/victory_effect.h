// The celebrations of a won round: a short (about 1.5 s), eased animation of sprite pieces made
// as child objects of the effect, which destroys itself at the end. Game makes one of the
// shared-asset templates at random per win: confetti bursting up and fluttering down, stars
// popping out with twinkling sparkles, or balloons floating up across the screen. A round faster
// than ever gets the bigger one: a cup in a burst of light, two waves of stars and a confetti rain.
#pragma once

#include <string>
#include <vector>

#include "engine/render/kit_sprite.h"
#include "framework/checked_behaviour.h"

class VictoryEffect : public CheckedBehaviour {
    BS_COMPONENT(VictoryEffect, CheckedBehaviour)
public:
    bs::SpriteCollection* collection = nullptr;
    std::vector<std::string> pieceSprites;  // picked in turn for the pieces
    int pieceCount = 24;
    float duration = 1.5f;    // seconds
    float pieceScale = 1.0f;  // of each piece's sprite

    void Update() override;

    // 0 at the start, 1 at the end.
    float Progress() const { return duration > 0 ? elapsed / duration : 1.0f; }
    size_t PieceCount() const { return pieces.size(); }

protected:
    struct Piece {
        bs::SceneObject* object = nullptr;
        bs::KitSprite* sprite = nullptr;
        bs::Vec3 start;     // local position at t = 0
        bs::Vec3 velocity;  // world units per second, or a target offset: the style decides
        float spin = 0;     // degrees per second
        float phase = 0;    // 0..1, for sways and twinkles
        float delay = 0;    // seconds before the piece starts
        float size = 1;
    };

    void OnAwake() override;
    // Sets up piece `index` of `count` (its start, motion and size).
    virtual void SpawnPiece(Piece& piece, int index, int count) = 0;
    // Places the piece at `t` seconds after its own start (`u` = the effect's progress, 0..1).
    virtual void Animate(Piece& piece, float t, float u) = 0;

    static float EaseOutCubic(float x);
    static float EaseInOutSine(float x);
    static float EaseOutBack(float x);
    static float Fade(float u, float from);  // 1 until `from`, then eased down to 0 at u = 1

private:
    std::vector<Piece> pieces;
    float elapsed = 0;
};

// Confetti bursting up from the middle, spinning and falling back with a gentle drag.
class ConfettiBurst : public VictoryEffect {
    BS_COMPONENT(ConfettiBurst, VictoryEffect)
protected:
    void SpawnPiece(Piece& piece, int index, int count) override;
    void Animate(Piece& piece, float t, float u) override;
};

// Stars popping out in a ring and sparkles twinkling between them.
class StarBurst : public VictoryEffect {
    BS_COMPONENT(StarBurst, VictoryEffect)
protected:
    void SpawnPiece(Piece& piece, int index, int count) override;
    void Animate(Piece& piece, float t, float u) override;
};

// Balloons floating up from below the screen, swaying.
class BalloonsRise : public VictoryEffect {
    BS_COMPONENT(BalloonsRise, VictoryEffect)
protected:
    void SpawnPiece(Piece& piece, int index, int count) override;
    void Animate(Piece& piece, float t, float u) override;
};

// A personal best: light rays and a golden cup popping up in the middle, two waves of stars
// bursting out around it, sparkles and a rain of confetti over the whole screen. The first two
// pieces are the rays and the cup; the others play the part of their sprite: "star", "sparkle",
// anything else is confetti.
class PersonalBestBurst : public VictoryEffect {
    BS_COMPONENT(PersonalBestBurst, VictoryEffect)
protected:
    void SpawnPiece(Piece& piece, int index, int count) override;
    void Animate(Piece& piece, float t, float u) override;
};
