/*
 * Finds a component by its type in a map kept for the run and, on the first request, takes it from
 * the named template and initialises it. Failed lookups are logged once and remembered as null
 * until the map is cleared.
 */
#include "util/singleton_template.h"

#include <map>

#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "engine/core/scene_object.h"
#include "framework/game_slots.h"

using namespace bs;

BS_REGISTER_COMPONENT(SingletonTemplate);
void SingletonTemplate::DescribeFields(TypeBuilder<SingletonTemplate>&) {}

namespace {
struct Found {
    std::map<const TypeInfo*, Component*> templates;
};
// The component found for each class, for the run.
std::map<const TypeInfo*, Component*>& Templates() { return GameLocal<Found>(GameSlot::SingletonTemplates).templates; }
}  // namespace

void SingletonTemplate::ResetForTests() { Templates().clear(); }

namespace {
[[maybe_unused]] const bool joinedRunState = RunState::Join("SingletonTemplate", &SingletonTemplate::ResetForTests);
}  // namespace

Component* SingletonTemplate::GetComponentOfTemplate(const TypeInfo& type, const std::string& templateName) {
    auto& templates = Templates();
    // The type alone is the key: once a type has an entry, the template name of a later request is
    // not looked at.
    if (auto it = templates.find(&type); it != templates.end()) return it->second;
    Component* component = nullptr;
    SceneObject* tpl = AssetRegistry::GetTemplate(templateName, false);
    if (!tpl) {
        Log::Error("Template '" + templateName + "' has not been found in Resources folder!");
    } else {
        component = tpl->GetComponent(type);
        if (!component)
            Log::Error("No component of type " + type.name + " is attached to the template '" + templateName + "'");
    }
    // Entered even when missing: a later request never loads again.
    templates[&type] = component;
    // Runs after the entry is stored, so a request for the same type made during initialisation
    // gets this component instead of starting over. The cast gives null for a missing component or
    // another kind, which skips the call.
    if (auto* checked = dynamic_cast<CheckedBehaviour*>(component)) checked->InitCheckedBehaviour();
    return component;
}
