#!/usr/bin/env python3
"""Writes the hex tile templates into content/templates/.

Tiles are flat-topped (the field's columns are vertical stacks), so the pointy-top tile
pictures turn by 90 degrees on a child object; the root stays unturned because the model
selector turns it in steps of 60 degrees. Every water model is the water tile with a sandy
shore along each side whose neighbour is not water (a 0 bit of its pattern).

    python3 tools/make_hex_templates.py
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "templates")
TERRAINS = ["grass", "water", "sand", "forest", "flowers"]
# Field name of HexTileModelSelector -> pattern, bit 5 first.
MODELS = [
    ("model_0", "000000"), ("model_6", "111111"), ("model_1", "000001"), ("model_5", "011111"),
    ("model_2_60", "000011"), ("model_2_120", "000101"), ("model_2_180", "001001"),
    ("model_3_60_60", "000111"), ("model_3_60_120", "001011"), ("model_3_60_180", "010011"),
    ("model_3_120_120", "010101"), ("model_4_60_60_60", "001111"), ("model_4_60_60_120", "010111"),
    ("model_4_60_120_60", "011011"),
]
# Direction bit -> angle of the side's outward normal, degrees (TOP = 0 is straight up).
SIDE_ANGLES = [90, 30, -30, -90, -150, 150]
APOTHEM = 0.435  # the tile picture is 0.87 across its flats
SHORE_INSET = 0.045


def tile_objects(name, terrain):
    return [
        {"name": name},
        {"name": "Picture", "parent": name, "rotation": [0, 0, 90],
         "components": [{"type": "KitSprite", "collection": "hex", "sprite": "hex_" + terrain}]},
    ]


def write(name, objects):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")


def main():
    for terrain in TERRAINS:
        write("Hex" + terrain.capitalize(), tile_objects("Hex" + terrain.capitalize(), terrain))
    selector = {"type": "HexTileModelSelector"}
    for field, pattern in MODELS:
        name = "HexWater_" + field
        objects = tile_objects(name, "water")
        bits = int(pattern, 2)
        for side in range(6):
            if bits & (1 << side):
                continue
            a = math.radians(SIDE_ANGLES[side])
            r = APOTHEM - SHORE_INSET
            objects.append({
                "name": "Shore%d" % side, "parent": name,
                "position": [round(r * math.cos(a), 4), round(r * math.sin(a), 4), -0.001],
                "rotation": [0, 0, SIDE_ANGLES[side] - 90],
                "components": [{"type": "KitSprite", "collection": "hex", "sprite": "hex_shore"}],
            })
        write(name, objects)
        selector[field] = {"template": name}
    write("HexWaterModels", [{"name": "HexWaterModels", "components": [selector]}])


if __name__ == "__main__":
    main()
