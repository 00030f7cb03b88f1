// Components that exist once per run and live on a template in the content folder: the first
// request loads the template, takes its component of the wanted type, initialises it once and
// keeps it for the rest of the run. The component belongs to no scene and gets no callbacks.
#pragma once

#include <string>

#include "framework/checked_behaviour.h"

class SingletonTemplate : public CheckedBehaviour {
    BS_COMPONENT(SingletonTemplate, CheckedBehaviour)
protected:
    template <class T>
    static T* GetSingletonTemplateComponent(const std::string& templateName) {
        return static_cast<T*>(GetComponentOfTemplate(T::StaticType(), templateName));
    }

public:
    // Forgets every cached component (tests start each case from scratch).
    static void ResetForTests();

protected:
    // For a class whose type is known here only by its registered name.
    static bs::Component* GetComponentOfTemplate(const bs::TypeInfo& type, const std::string& templateName);
};
