/*
 * Finds the template whose bit pattern, rotated left by some number of places, equals the wanted
 * neighbour set, and instantiates it with that many turns of 60 degrees. The pattern table is
 * filled from the linked templates on the first request and then kept, so references changed later
 * are not picked up.
 */
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "util/math_utils.h"
#include "world/hex_field.h"

using namespace bs;

BS_REGISTER_COMPONENT(HexTileModelSelector);
void HexTileModelSelector::DescribeFields(TypeBuilder<HexTileModelSelector>& t) {
    t.Field("model_0", &HexTileModelSelector::model_0);
    t.Field("model_6", &HexTileModelSelector::model_6);
    t.Field("model_1", &HexTileModelSelector::model_1);
    t.Field("model_5", &HexTileModelSelector::model_5);
    t.Field("model_2_60", &HexTileModelSelector::model_2_60);
    t.Field("model_2_120", &HexTileModelSelector::model_2_120);
    t.Field("model_2_180", &HexTileModelSelector::model_2_180);
    t.Field("model_3_60_60", &HexTileModelSelector::model_3_60_60);
    t.Field("model_3_60_120", &HexTileModelSelector::model_3_60_120);
    t.Field("model_3_60_180", &HexTileModelSelector::model_3_60_180);
    t.Field("model_3_120_120", &HexTileModelSelector::model_3_120_120);
    t.Field("model_4_60_60_60", &HexTileModelSelector::model_4_60_60_60);
    t.Field("model_4_60_60_120", &HexTileModelSelector::model_4_60_60_120);
    t.Field("model_4_60_120_60", &HexTileModelSelector::model_4_60_120_60);
}

// The bits follow HexTileNeighbor, with TOP as the lowest: 0b000101 means matching neighbours at
// TOP and BOTTOM_RIGHT.
void HexTileModelSelector::BuildModels() {
    // Every six-bit set is exactly one of these up to rotation; the first match wins, so the
    // order decides which rotation step a symmetric pattern is made with.
    models = {
        {model_0, 0b000000},           {model_6, 0b111111},           {model_1, 0b000001},
        {model_5, 0b011111},           {model_2_60, 0b000011},        {model_2_120, 0b000101},
        {model_2_180, 0b001001},       {model_3_60_60, 0b000111},     {model_3_60_120, 0b001011},
        {model_3_60_180, 0b010011},    {model_3_120_120, 0b010101},   {model_4_60_60_60, 0b001111},
        {model_4_60_60_120, 0b010111}, {model_4_60_120_60, 0b011011},
    };
}

SceneObject* HexTileModelSelector::CreateModelForNeighborsBitset6(uint8_t neighborsBitset6) {
    if (models.empty()) BuildModels();
    for (const Model& model : models)
        for (int j = 0; j < 6; ++j) {
            // A left rotation by one place moves each direction to the next one clockwise, just as
            // one turn does to the model. The set 0b001100 is 0b000011 rotated by j = 2, so that
            // template is turned by -120 degrees.
            if (MathUtils::RotateBitset6Left(model.neighborsBitset6, j) != neighborsBitset6) continue;
            SceneObject* templ = model.templ.get();
            // No other entry can match the same set, so searching on would not help when this
            // template is missing.
            if (!templ) return nullptr;
            return Instantiate(templ, {0, 0, 0}, {0, 0, RotationOfSteps(j)});
        }
    Log::Error("Couldn't find model for neighbors bitset: " + std::to_string(neighborsBitset6));
    return nullptr;
}
