// A save record with every kind of field an XML save can hold: numbers of each
// width, text, lists, nested lists, vectors, colours, a nested record, a list
// of records and an asset reference. The XML tests round-trip it and the XML
// fuzzer reads damaged files into it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"

struct SampleMedal {
    BS_RECORD(SampleMedal)
    std::string sName;
    int nStars = 0;
    bool operator==(const SampleMedal&) const = default;
};

struct SampleSave {
    BS_RECORD(SampleSave)
    int nLevel = 1;
    float fBest = 0.5f;
    double dTotal = 0;
    bool bDone = false;
    std::string sName = "child";
    std::vector<int> aScores;
    std::vector<std::string> aWords;
    std::vector<std::vector<int>> aGrid;
    bs::Vec3 vPos;
    bs::Color color;
    SampleMedal medal;
    std::vector<SampleMedal> medals;
    bs::AudioClip *clip = nullptr;
    bool operator==(const SampleSave&) const = default;
};
