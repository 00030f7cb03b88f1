// Reads scene and template files: objects with name, active flag, position, rotation, scale,
// parent and components, each component listing its field values by name. References to other
// objects and to assets are by name. A broken part logs one error line naming the file, the
// object and the field; the rest of the file loads.
//
//   {"objects": [
//     {"name": "Game", "position": [0, 0, -10],
//      "components": [{"type": "Camera", "orthographicSize": 1},
//                     {"type": "GameSchulteTable", "columns": 3, "templateTileBg": {"template": "TileBg"},
//                      "spritesCorrectSequence": ["N1", "N2"]}]},
//     {"name": "N1", "parent": "Game", "template": "Number1"}
//   ]}
//
// An object with "template" starts as a copy of that template; its listed components then
// set fields on the copy's component of the same type, or are added when the copy has none.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"

namespace bs {

struct LoadedObjects {
    std::vector<std::unique_ptr<SceneObject>> objects;  // creation order; roots and children
    bool ok = false;  // false when the file could not be read or parsed at all
};

namespace ContentLoader {
// Builds the objects of a scene or template file without any callbacks. `home` tells where they
// are meant to live (templates stay in the template store).
LoadedObjects LoadFile(const std::string& path, ObjectHome home);
// The same from text (tests); `displayName` stands for the file in error lines.
LoadedObjects LoadText(const std::string& text, const std::string& displayName, ObjectHome home);
}  // namespace ContentLoader

namespace detail {
// Copies `original` and its descendants into `made` without any callbacks and without placing
// them in a scene; references inside the copied tree point at the copies. Returns the root copy.
SceneObject* CopyTree(const SceneObject* original, ObjectHome home, std::vector<std::unique_ptr<SceneObject>>& made);
}  // namespace detail

}  // namespace bs
