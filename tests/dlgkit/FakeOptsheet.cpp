// Stands in for the preferences library: records the page it was opened at through the host's
// profile and answers with the result stored beside it.
#include "settings/Profile.h"

extern "C" __attribute__((visibility("default"))) int DoModal(settings::Profile* app, int page) {
    app->WriteProfileInt("FakeOptsheet", "Page", page);
    return app->GetProfileInt("FakeOptsheet", "Result", 2);
}
