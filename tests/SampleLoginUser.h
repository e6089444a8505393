#pragma once

#include "session/LoginUser.h"

// Anna, the stand-in's sample user, as a successful sign-in keeps her: name and address,
// no countries and no language yet.
inline LoginUser sampleLoginUser() {
    LoginUser user;
    user.status = true;
    user.code = 200;
    user.data.name = "Anna Berger";
    user.data.email = "anna.berger@velmora-demo.com";
    return user;
}
