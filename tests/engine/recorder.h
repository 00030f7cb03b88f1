// A test double that writes each callback it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

// One list for all recorders, so the order of callbacks across several objects can be compared.
std::vector<std::string>& Journal();

class Recorder : public bs::Component {
    BS_COMPONENT(Recorder, bs::Component)
public:
    // Tells recorders apart in the journal. It is read at each callback, so a change affects later
    // entries only.
    std::string tag = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override;
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnViewportChanged() override { Note("OnViewportChanged"); }

private:
    // With the default tag, Awake is written as "r.Awake".
    void Note(const char* what) { Journal().push_back(tag + "." + what); }
};
