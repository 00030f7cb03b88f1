/*
 * Ties the members of two record types to name strings through member pointers, in declaration
 * order; a new member joins its struct's defaulted operator== by itself, but needs a Field line of
 * its own here to be described.
 */
#include "tests/support/sample_save.h"

BS_REGISTER_RECORD(SampleMedal)
void SampleMedal::DescribeFields(bs::RecordBuilder<SampleMedal>& r) {
    r.Field("sName", &SampleMedal::sName);
    r.Field("nStars", &SampleMedal::nStars);
}

BS_REGISTER_RECORD(SampleSave)
void SampleSave::DescribeFields(bs::RecordBuilder<SampleSave>& r) {
    r.Field("nLevel", &SampleSave::nLevel);
    r.Field("fBest", &SampleSave::fBest);
    r.Field("dTotal", &SampleSave::dTotal);
    r.Field("bDone", &SampleSave::bDone);
    r.Field("sName", &SampleSave::sName);
    r.Field("aScores", &SampleSave::aScores);
    r.Field("aWords", &SampleSave::aWords);
    r.Field("aGrid", &SampleSave::aGrid);
    r.Field("vPos", &SampleSave::vPos);
    r.Field("color", &SampleSave::color);
    r.Field("medal", &SampleSave::medal);
    r.Field("medals", &SampleSave::medals);
    r.Field("clip", &SampleSave::clip);
}
