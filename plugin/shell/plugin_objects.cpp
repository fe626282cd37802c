#include "plugin/shell/plugin_objects.h"

namespace dotmq {

namespace {
// Built at library load, before the player can call anything.
PluginObjects objects;
}  // namespace

PluginObjects& Objects() {
    return objects;
}

}  // namespace dotmq
