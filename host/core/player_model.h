// The simulated player's state and its answers to the plug-in's window messages.
//
// Every answer the player window gives lives here, so a front only routes its window messages
// to Answer() and a scenario only sets the state. Called on the player's main thread (the
// thread that owns the player window); the fronts never call it from elsewhere.
#pragma once

#include <cstdint>

namespace dotmq::host {

constexpr uint32_t kWmUser = 1024;           // WM_USER: the message of every player query
constexpr intptr_t kVersionQuery = 0;        // lParam of the version query
constexpr int32_t kDefaultVersion = 0x2090;  // the version a 2.9x player reports

class PlayerModel {
  public:
    // What the player answers to the version query (0x20yx for 2.yx).
    int32_t version = kDefaultVersion;
    // How often the version query has come, for scenarios that check the plug-in asked.
    int32_t versionQueries = 0;

    // The player window's answer to `message`. True, with the answer in *answer, when the player
    // handles the message; false lets the front do what a plain window does. Queries the player
    // does not know are answered 0, as real players do.
    bool Answer(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t* answer);
};

}  // namespace dotmq::host
