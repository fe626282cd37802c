#include "core/player_model.h"

namespace dotmq::host {

bool PlayerModel::Answer(uint32_t message, uintptr_t, intptr_t lParam, intptr_t* answer) {
    if (message != kWmUser) {
        return false;
    }
    switch (lParam) {
        case kVersionQuery:
            ++versionQueries;
            *answer = version;
            break;
        default:
            *answer = 0;
            break;
    }
    return true;
}

}  // namespace dotmq::host
