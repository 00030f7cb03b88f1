#include "services/user_satisfaction_survey.h"

BS_REGISTER_COMPONENT(UserSatisfactionSurvey);
void UserSatisfactionSurvey::DescribeFields(bs::TypeBuilder<UserSatisfactionSurvey>&) {}

bs::Ref<UserSatisfactionSurvey> UserSatisfactionSurvey::instance;

bool UserSatisfactionSurvey::IsShown() { return instance.get() != nullptr; }

void UserSatisfactionSurvey::OnAwake() {
    CheckedBehaviour::OnAwake();
    instance = this;
}

void UserSatisfactionSurvey::OnDisable() {
    if (instance.get() == this) instance.Reset();
}
