#pragma once
// Where the game's privacy policy is published: a build-time setting
// (-DSKYLINE_PRIVACY_POLICY=https://...), by default a page of the game's link server.
#include <string>

#include "core/ServiceAddresses.h"

#ifndef SKYLINE_PRIVACY_POLICY
#define SKYLINE_PRIVACY_POLICY SKYLINE_LINK_SERVER "/Others/PrivacyPolicy.html"
#endif

inline std::string PrivacyPolicyAddress() { return SKYLINE_PRIVACY_POLICY; }
