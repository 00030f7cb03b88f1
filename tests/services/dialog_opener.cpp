// Opens one of the service dialogs as its scene starts, so that a headless run can photograph it.
#include <string>

#include "framework/checked_behaviour.h"
#include "services/parental_gate.h"
#include "services/user_satisfaction_survey.h"
#include "services/web_links.h"

class ServiceDialogOpener : public CheckedBehaviour {
    BS_COMPONENT(ServiceDialogOpener, CheckedBehaviour)
public:
    std::string dialog;  // "gate" or "survey"
    void Start() override {
        if (dialog == "gate") {
            WebLinks::SetAddresses({.WEBSITE = "https://brainsprouts.example"});
            WebLinks::RateGame();
        } else if (dialog == "survey") {
            UserSatisfactionSurvey::Show();
        }
    }
};
BS_REGISTER_COMPONENT(ServiceDialogOpener);
void ServiceDialogOpener::DescribeFields(bs::TypeBuilder<ServiceDialogOpener>& t) { t.Field("dialog", &ServiceDialogOpener::dialog); }
