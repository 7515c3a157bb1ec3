#pragma once

#include "data/RequestContext.h"
#include "data/ServerHosts.h"
#include "platform/Registry.h"
#include "settings/Profile.h"
#include "settings/ProgramFolder.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/RecordingTarget.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// A data object that can be taken as online without the fetch GoOnline starts, as though the main
// window had found the servers reachable a while ago.
template <typename T> class OnlineSettable : public T {
public:
    using T::T;
    void assumeOnline() { this->online_ = 1; }
};

// One data object of type T on the test loop, in a private store, talking to the test service,
// with its messages recorded; the place is ZIP 10001 and the hosts are the service's.
template <typename T> class DataObjectFixture : public StoreAndServiceFixture {
protected:
    void SetUp() override {
        settings::SetProgramFolder("");
        request.zipCode = "10001";
        handRequest();
        data::Hosts() = {};
        data::Hosts().fillMissing(server.baseUrl());
    }
    void TearDown() override { env.runUntilIdle(); }

    // What the main window hands the object as its request values (then handRequest()).
    data::RequestContext request;
    void handRequest() { object.SetRequestContext(request); }

    RecordingTarget main{env.loop};
    OnlineSettable<T> object{env.loop, main.id, profile};
};

} // namespace testing_support
