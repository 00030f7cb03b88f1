// The base of almost every component of the game. Once, when a component (or a neighbour of
// it) is created, it links required sibling components into fields, validates the fields the
// scene author must fill (errors go to the log; nothing stops), and initialises the checked
// components on its object, below it, and referred to by its fields, before the class's own
// creation hook OnAwake runs.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

class CheckedBehaviour : public bs::Component {
    BS_COMPONENT(CheckedBehaviour, bs::Component)
public:
    // The creation callback: InitCheckedBehaviour (unless the class can be added at run time),
    // then OnAwake. A class that overrides it replaces all of this.
    void Awake() override;

    // Links the required components and, the first time only, validates the set-up and
    // initialises the neighbours. Safe to call any number of times.
    void InitCheckedBehaviour();
    bool IsInitialized() const { return isInitialized; }

    // The first component of `type` on this object; logs the missing-component error and
    // returns nullptr when there is none.
    bs::Component* GetRequiredComponent(const bs::TypeInfo& type);
    std::vector<bs::Component*> GetRequiredComponents(const bs::TypeInfo& type);

protected:
    virtual void OnAwake() {}
    // "ClassName on object ObjectName", the location in every set-up message.
    std::string PrintScriptLocation() const;

private:
    void CheckSetup();
    bool ShouldCheckField(const bs::FieldInfo& field) const;
    void CheckNumericValue(const bs::FieldInfo& field);
    void CheckString(const bs::FieldInfo& field);
    void CheckReference(const bs::FieldInfo& field);
    void CheckArray(const bs::FieldInfo& field);
    void LinkRequiredComponents();
    void LinkRequiredComponentsOnHierarchyLevel(const bs::TypeInfo* level);
    static bool IsComponentAmongRequired(const bs::TypeInfo* type, const bs::TypeInfo* level);
    void LinkComponentsInBaseClassOf(const bs::TypeInfo* level);
    void InitializeOtherScriptsOnThisObject();
    void InitializeLinkedObjects();

    bool isInitialized = false;
};
